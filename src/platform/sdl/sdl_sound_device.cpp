#include "platform/sdl/sdl_sound_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace pelundario::platform {

SdlSoundDevice::~SdlSoundDevice() {
  close();
}

bool SdlSoundDevice::open() {
  if (deviceId_ != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  subsystemOpen_ = true;
  blockDone_ = SDL_CreateSemaphore(0);
  if (blockDone_ == nullptr) {
    close();
    return false;
  }
  head_ = queued_ = offset_ = 0;
  started_ = false;
  underruns_ = 0;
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
  // callback always sees our own format.
  deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (deviceId_ == 0) {
    close();
    return false;
  }
  obtainedFrames_ = have.samples;
  SDL_SemPost(blockDone_);
  SDL_PauseAudioDevice(deviceId_, 0);
  return true;
}

void SdlSoundDevice::write(const int16_t* block) {
  if (deviceId_ == 0) return;
  SDL_LockAudioDevice(deviceId_);
  if (queued_ < QueueBlocks) {
    Block& slot = ring_[(head_ + queued_) % QueueBlocks];
    std::memcpy(slot.data(), block, sizeof(Block));
    ++queued_;
  }
  SDL_UnlockAudioDevice(deviceId_);
}

bool SdlSoundDevice::waitBlockDone(uint32_t timeoutMs) {
  if (blockDone_ == nullptr) return false;
  return SDL_SemWaitTimeout(blockDone_, timeoutMs) == 0;
}

void SdlSoundDevice::signal() {
  if (blockDone_ != nullptr) SDL_SemPost(blockDone_);
}

void SdlSoundDevice::close() {
  if (deviceId_ != 0) {
    SDL_CloseAudioDevice(deviceId_);  // waits for a running callback to return
    deviceId_ = 0;
  }
  if (blockDone_ != nullptr) {
    SDL_DestroySemaphore(blockDone_);
    blockDone_ = nullptr;
  }
  if (subsystemOpen_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemOpen_ = false;
  }
  obtainedFrames_ = 0;
}

uint32_t SdlSoundDevice::underruns() const {
  if (deviceId_ == 0) return underruns_;
  SDL_LockAudioDevice(deviceId_);
  const uint32_t count = underruns_;
  SDL_UnlockAudioDevice(deviceId_);
  return count;
}

uint64_t SdlSoundDevice::playedFrames() const {
  if (deviceId_ == 0) return playedFrames_;
  SDL_LockAudioDevice(deviceId_);
  const uint64_t frames = playedFrames_;
  SDL_UnlockAudioDevice(deviceId_);
  return frames;
}

void SdlSoundDevice::audioCallback(void* self, uint8_t* stream, int length) {
  static_cast<SdlSoundDevice*>(self)->fill(stream, length);
}

void SdlSoundDevice::fill(uint8_t* stream, int length) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  int wanted = length / 2;  // samples
  constexpr int BlockSamples = BlockFrames * 2;
  while (wanted > 0 && queued_ > 0) {
    started_ = true;
    const int take = std::min(wanted, BlockSamples - offset_);
    std::memcpy(out, ring_[head_].data() + offset_, take * 2);
    out += take;
    wanted -= take;
    offset_ += take;
    playedFrames_ += take / 2;
    if (offset_ == BlockSamples) {
      offset_ = 0;
      head_ = (head_ + 1) % QueueBlocks;
      --queued_;
      SDL_SemPost(blockDone_);
    }
  }
  if (wanted > 0) {
    if (started_) ++underruns_;
    std::memset(out, 0, wanted * 2);
  }
}

}  // namespace pelundario::platform
