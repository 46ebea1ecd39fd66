#include "synth/audio_output.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace pelundario {

namespace {

int64_t steadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

AudioOutput::AudioOutput(SoundEngine& engine, platform::SoundDevice* device)
    : engine_(engine), device_(device), mixer_(engine) {}

AudioOutput::~AudioOutput() {
  // The open may still use this object: nothing safer is left than waiting.
  if (!stopAudio()) {
    opener_.join();
    closeAudioDevice();
  }
}

void AudioOutput::startAudio(AudioStart start) {
  if (device_ == nullptr || deviceOpen_ || opener_.joinable()) return;
  // Opening may block (a busy or remote sound server); then only this
  // thread waits, and play goes on silent until the device is ready.
  if (start == AudioStart::InBackground) {
    std::promise<void> done;
    openerDone_ = done.get_future();
    opener_ = std::thread([this, done = std::move(done)]() mutable {
      openAudioDevice();
      done.set_value();
    });
    return;
  }
  openAudioDevice();
}

bool AudioOutput::openAudioDevice() {
  silentBlockGiven_ = false;
  lastRequestNs_ = steadyNowNs();
  // Raised first: the device may ask for a block before open returns.
  threadRunning_ = true;
  if (!device_->open(*this)) {
    threadRunning_ = false;
    return false;
  }
  deviceOpen_ = true;
  return true;
}

void AudioOutput::renderBlock(int16_t* block) {
  lastRequestNs_ = steadyNowNs();
  if (!silentBlockGiven_) {
    // The device starts with a silent block, as a freshly allocated one
    // would play; the mix follows from the next one.
    silentBlockGiven_ = true;
    std::fill(block, block + platform::BlockFrames * 2, int16_t{0});
    return;
  }
  std::lock_guard<std::mutex> guard(lock_);
  mixLocked(block);
}

bool AudioOutput::stopAudio() {
  if (opener_.joinable()) {
    if (openerDone_.wait_for(std::chrono::milliseconds(OpenWaitMs)) != std::future_status::ready)
      return false;
    opener_.join();
  }
  closeAudioDevice();
  return true;
}

void AudioOutput::closeAudioDevice() {
  if (!deviceOpen_) return;
  device_->close();  // returns once no block is being rendered
  deviceOpen_ = false;
  threadRunning_ = false;
  std::lock_guard<std::mutex> guard(lock_);
  engine_.freeAllChannelTexts();
}

void AudioOutput::mixLocked(int16_t* block) {
  mixer_.mixBlock(block, platform::BlockBytes);
  renderedFrames_ += platform::BlockFrames;
  if (sink_) sink_(block, platform::BlockFrames);
}

void AudioOutput::renderUntil(uint64_t sampleTime) {
  if (device_ != nullptr) return;
  std::lock_guard<std::mutex> guard(lock_);
  while (renderedFrames_ < sampleTime) mixLocked(lockStepBlock_.data());
}

void AudioOutput::setBlockSink(BlockSink sink) {
  std::lock_guard<std::mutex> guard(lock_);
  sink_ = std::move(sink);
}

void AudioOutput::playEffect(int id) {
  std::lock_guard<std::mutex> guard(lock_);
  if (const std::optional<SoundEffect> effect = soundEffectOf(id)) {
    setChannelRole(soundEffectEntry(*effect).channel, false);
  }
  engine_.playEffect(id);
}

void AudioOutput::playChannelText(int channel, const char* text) {
  std::lock_guard<std::mutex> guard(lock_);
  if (channel >= 0 && channel < ChannelCount) setChannelRole(channel, false);
  engine_.playChannelText(channel, text);
}

void AudioOutput::playEffectAt(int id, SoundPlace place) {
  if (const std::optional<SoundEffect> effect = soundEffectOf(id)) {
    playChannelTextAt(soundEffectEntry(*effect).channel, soundEffectEntry(*effect).text, place);
  }
}

void AudioOutput::playChannelTextAt(int channel, const char* text, SoundPlace place) {
  std::lock_guard<std::mutex> guard(lock_);
  const int placed = channel + place.channelShift;
  if (placed >= 0 && placed < EngineChannelCount) setChannelRole(placed, false);
  engine_.playChannelTextAt(channel, text, place);
}

void AudioOutput::playSong(const uint8_t* data, size_t length) {
  // The render thread must never wait for a song to compile: only the
  // hand-over of the compiled programs holds the lock.
  engine_.stageSong(data, length);
  std::lock_guard<std::mutex> guard(lock_);
  engine_.startStagedSong();
  // Absent data only stops: what each channel played last keeps its volume.
  if (data == nullptr) return;
  for (int i = 0; i < ChannelCount; ++i) setChannelRole(i, engine_.stagedSongHasPart(i));
}

void AudioOutput::playSongPart(const uint8_t* data, size_t length) {
  if (data == nullptr) return;
  engine_.stageSong(data, length);
  std::lock_guard<std::mutex> guard(lock_);
  engine_.startStagedSongPart();
  for (int i = 0; i < MusicChannels; ++i) setChannelRole(i, engine_.stagedSongHasPart(i));
}

void AudioOutput::stopChannel(int channel) {
  std::lock_guard<std::mutex> guard(lock_);
  engine_.stopChannel(channel);
}

void AudioOutput::stopAllChannels() {
  std::lock_guard<std::mutex> guard(lock_);
  engine_.stopAllChannels();
}

bool AudioOutput::isChannelPlaying(int channel) {
  if (device_ != nullptr) {
    if (!threadRunning_) return false;
    const int64_t quietNs = steadyNowNs() - lastRequestNs_.load();
    if (quietNs > int64_t{quietMs_} * 1'000'000) return false;
  }
  std::lock_guard<std::mutex> guard(lock_);
  return engine_.isChannelPlaying(channel);
}

void AudioOutput::setVolumes(int music, int effects) {
  std::lock_guard<std::mutex> guard(lock_);
  musicVolume_ = std::clamp(music, 0, FullVolume);
  effectsVolume_ = std::clamp(effects, 0, FullVolume);
  for (int i = 0; i < EngineChannelCount; ++i) setChannelRole(i, playsSong_[i]);
}

void AudioOutput::setChannelRole(int channel, bool song) {
  playsSong_[channel] = song;
  // volume / 10 is exactly 1.0 at FullVolume, which the mixer adds unscaled.
  const int volume = song ? musicVolume_ : effectsVolume_;
  engine_.channel(channel).mixGain = static_cast<double>(volume) / FullVolume;
}

double AudioOutput::channelGain(int channel) {
  std::lock_guard<std::mutex> guard(lock_);
  return engine_.channel(channel).mixGain;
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
