/*
 * Cuts the source's fixed-size blocks to the lengths SDL's callback asks for and keeps the rest of
 * a split block for the next call. open() resets the stream state before the device exists; from
 * then on fill() advances it on the audio thread. close() ends the callbacks before it forgets the
 * source, so the source must outlive the open device.
 */
#include "platform/sdl/sdl_sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/thread_priority.h"

namespace pelundario::platform {

namespace {

constexpr int BlockSamples = BlockFrames * 2;

}  // namespace

SdlSoundDevice::~SdlSoundDevice() {
  close();
}

bool SdlSoundDevice::open(BlockSource& source) {
  if (deviceId_ != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystemOpen_ = true;
  source_ = &source;
  priorityRaised_ = false;
  // Marks partial_ as used up, so the first callback renders a new block instead of playing old
  // samples.
  offset_ = BlockSamples;
  playedFrames_ = 0;

  SDL_AudioSpec want{};
  want.freq = SampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = CallbackFrames;
  want.callback = &SdlSoundDevice::audioCallback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the
  // callback always sees our own format and size.
  deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (deviceId_ == 0) {
    close();
    return false;
  }
  obtainedFrames_ = have.samples;
  // SDL opens a device paused, so no callback runs until here, with all that fill() reads already
  // set.
  SDL_PauseAudioDevice(deviceId_, 0);
  return true;
}

void SdlSoundDevice::close() {
  if (deviceId_ != 0) {
    SDL_CloseAudioDevice(deviceId_);  // waits for a running callback to return
    deviceId_ = 0;
  }
  if (subsystemOpen_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemOpen_ = false;
  }
  source_ = nullptr;
  obtainedFrames_ = 0;
}

uint64_t SdlSoundDevice::playedFrames() const {
  if (deviceId_ == 0) return playedFrames_;
  // Keeps the callback out while the 64-bit count is read.
  SDL_LockAudioDevice(deviceId_);
  const uint64_t frames = playedFrames_;
  SDL_UnlockAudioDevice(deviceId_);
  return frames;
}

void SdlSoundDevice::audioCallback(void* self, uint8_t* stream, int length) {
  static_cast<SdlSoundDevice*>(self)->fill(stream, length);
}

void SdlSoundDevice::fill(uint8_t* stream, int length) {
  if (!priorityRaised_) {
    raiseThreadPriority();
    priorityRaised_ = true;
  }
  auto* out = reinterpret_cast<int16_t*>(stream);
  int wanted = length / 2;  // samples
  while (wanted > 0) {
    if (offset_ == BlockSamples && wanted >= BlockSamples) {
      // SDL asks for a whole block or more: mixed in place.
      source_->renderBlock(out);
      out += BlockSamples;
      wanted -= BlockSamples;
      playedFrames_ += BlockFrames;
      continue;
    }
    if (offset_ == BlockSamples) {
      source_->renderBlock(partial_.data());
      offset_ = 0;
    }
    // With 1500-frame blocks and 1024-frame callbacks, the first call takes 2048 of 3000 samples;
    // the second takes the remaining 952, then 1096 of a new block.
    const int take = std::min(wanted, BlockSamples - offset_);
    std::memcpy(out, partial_.data() + offset_, static_cast<size_t>(take) * 2);
    out += take;
    wanted -= take;
    offset_ += take;
    playedFrames_ += static_cast<uint64_t>(take / 2);
  }
}

}  // namespace pelundario::platform
