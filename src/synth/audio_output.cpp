#include "synth/audio_output.h"

#include <utility>

namespace pelundario {

AudioOutput::AudioOutput(SoundEngine& engine, platform::SoundDevice* device)
    : engine_(engine), device_(device), mixer_(engine) {}

AudioOutput::~AudioOutput() {
  stopAudio();
}

void AudioOutput::startAudio() {
  if (device_ == nullptr || deviceOpen_) return;
  openAudioDevice();
}

bool AudioOutput::openAudioDevice() {
  if (!device_->open()) return false;
  deviceOpen_ = true;
  stopRequested_ = false;
  threadRunning_ = true;
  renderThread_ = std::thread(&AudioOutput::renderLoop, this);
  return true;
}

void AudioOutput::renderLoop() {
  platform::raiseThreadPriority();
  int i = 0;
  while (!stopRequested_) {
    device_->write(blocks_[i].data());
    if (!device_->waitBlockDone(waitMs_)) {
      // The device has gone quiet: stop streaming for good, at once.
      threadRunning_ = false;
      return;
    }
    i = 1 - i;
    std::lock_guard<std::mutex> guard(lock_);
    mixLocked(blocks_[i]);
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    engine_.freeAllChannelTexts();
  }
  threadRunning_ = false;
}

void AudioOutput::stopAudio() {
  if (renderThread_.joinable()) {
    stopRequested_ = true;
    device_->signal();
    renderThread_.join();
  }
  closeAudioDevice();
}

void AudioOutput::closeAudioDevice() {
  if (deviceOpen_) {
    device_->close();
    deviceOpen_ = false;
  }
  stopRequested_ = true;
}

void AudioOutput::mixLocked(Block& block) {
  mixer_.mixBlock(block.data(), platform::BlockBytes);
  renderedFrames_ += platform::BlockFrames;
  if (sink_) sink_(block.data(), platform::BlockFrames);
}

void AudioOutput::renderUntil(uint64_t sampleTime) {
  if (device_ != nullptr) return;
  std::lock_guard<std::mutex> guard(lock_);
  while (renderedFrames_ < sampleTime) mixLocked(blocks_[0]);
}

void AudioOutput::setBlockSink(BlockSink sink) {
  std::lock_guard<std::mutex> guard(lock_);
  sink_ = std::move(sink);
}

void AudioOutput::playEffect(int id) {
  std::lock_guard<std::mutex> guard(lock_);
  engine_.playEffect(id);
}

void AudioOutput::playChannelText(int channel, const char* text) {
  std::lock_guard<std::mutex> guard(lock_);
  engine_.playChannelText(channel, text);
}

void AudioOutput::playSong(const uint8_t* data, size_t length) {
  // The render thread must never wait for a song to compile: only the
  // hand-over of the compiled programs holds the lock.
  engine_.stageSong(data, length);
  std::lock_guard<std::mutex> guard(lock_);
  engine_.startStagedSong();
}

void AudioOutput::stopAllChannels() {
  std::lock_guard<std::mutex> guard(lock_);
  engine_.stopAllChannels();
}

bool AudioOutput::isChannelPlaying(int channel) {
  if (device_ != nullptr && !threadRunning_) return false;
  std::lock_guard<std::mutex> guard(lock_);
  return engine_.isChannelPlaying(channel);
}

void AudioOutput::freeAllChannelTexts() {
  std::lock_guard<std::mutex> guard(lock_);
  engine_.freeAllChannelTexts();
}

void AudioOutput::newAllChannelTexts() {
  std::lock_guard<std::mutex> guard(lock_);
  engine_.newAllChannelTexts();
}

}  // namespace pelundario
