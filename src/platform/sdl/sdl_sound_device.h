// The sound device on SDL2: 16-bit stereo 44100 Hz through SDL's audio
// callback, which renders the next block from the source on SDL's audio
// thread the moment the block before it has been handed over, so a block is
// mixed just before it is needed. It opens SDL's audio subsystem on its own,
// so it works with or without a window.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

namespace pelundario::platform {

class SdlSoundDevice final : public SoundDevice {
 public:
  // Frames per SDL callback (23 ms): SDL's own buffer on top of the block
  // being mixed. Most of SDL's drivers round their buffer up to a power of
  // two, so a callback of one block (1500) would become 2048 frames of
  // buffer; 1024 wakes the audio thread 43 times a second.
  static constexpr int CallbackFrames = 1024;

  SdlSoundDevice() = default;
  ~SdlSoundDevice() override;
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  // Opens the default output device and starts it asking source for blocks.
  // False when SDL has no audio device for us.
  bool open(BlockSource& source) override;
  void close() override;

  // The obtained callback size in frames (0 while closed).
  int callbackFrames() const { return obtainedFrames_; }
  // Frames handed to SDL since open (for latency checks).
  uint64_t playedFrames() const;

 private:
  static void audioCallback(void* self, uint8_t* stream, int length);
  void fill(uint8_t* stream, int length);

  using Block = std::array<int16_t, BlockFrames * 2>;
  uint32_t deviceId_ = 0;  // SDL_AudioDeviceID, 0 when closed
  bool subsystemOpen_ = false;
  int obtainedFrames_ = 0;
  // Used only on SDL's audio thread, or under SDL's device lock.
  BlockSource* source_ = nullptr;
  bool priorityRaised_ = false;
  Block partial_{};               // a block SDL takes in pieces
  int offset_ = BlockFrames * 2;  // samples of partial_ already handed over
  uint64_t playedFrames_ = 0;
};

}  // namespace pelundario::platform
