#include "synth/audio_output.h"

#include <utility>

namespace pelundario {

AudioOutput::AudioOutput(SoundEngine& engine, platform::SoundDevice* device)
    : engine_(engine), device_(device), mixer_(engine) {}

AudioOutput::~AudioOutput() {
  stopAudio();
}

void AudioOutput::startAudio(AudioStart start) {
  if (device_ == nullptr || renderThread_.joinable()) return;
  stopRequested_ = false;
  {
    std::lock_guard<std::mutex> guard(openLock_);
    opening_ = true;
  }
  renderThread_ = std::thread(&AudioOutput::renderLoop, this);
  if (start == AudioStart::InBackground) return;
  std::unique_lock<std::mutex> wait(openLock_);
  openDone_.wait(wait, [this] { return !opening_; });
}

void AudioOutput::renderLoop() {
  // Opening may block (a busy or remote sound server); only this thread waits.
  const bool opened = device_->open();
  {
    std::lock_guard<std::mutex> guard(openLock_);
    deviceOpen_ = opened;
    threadRunning_ = opened;
    opening_ = false;
  }
  openDone_.notify_all();
  if (!opened) return;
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
    // A thread still opening sees the request once the open returns; the
    // device may not be touched from here until then.
    bool opening = false;
    {
      std::lock_guard<std::mutex> guard(openLock_);
      opening = opening_;
    }
    if (!opening) device_->signal();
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
