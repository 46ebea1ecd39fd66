// The sound device on SDL2: 16-bit stereo 44100 Hz through SDL's audio
// callback, which plays a small ring of queued blocks back to back, posts a
// semaphore once per finished block and plays silence when nothing is
// queued. It opens SDL's audio subsystem on its own, so it works with or
// without a window.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

struct SDL_semaphore;

namespace pelundario::platform {

class SdlSoundDevice final : public SoundDevice {
 public:
  // Blocks that may wait in the ring; the render thread keeps one queued
  // behind the one playing, the rest is slack.
  static constexpr int QueueBlocks = 4;
  // Frames per SDL callback (10 ms): the part of the output latency that
  // SDL adds on top of the queued blocks.
  static constexpr int CallbackFrames = 441;

  SdlSoundDevice() = default;
  ~SdlSoundDevice() override;
  SdlSoundDevice(const SdlSoundDevice&) = delete;
  SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

  // Opens the default output device and starts it playing silence. Like
  // the system's wave device it signals once on opening, so the caller can
  // queue a second block while the first plays. False when SDL has no audio
  // device for us.
  bool open() override;
  // Copies the block into the ring; a block that finds the ring full is
  // dropped (the caller is far ahead of the device).
  void write(const int16_t* block) override;
  bool waitBlockDone(uint32_t timeoutMs) override;
  void signal() override;
  void close() override;

  // The obtained callback size in frames (0 while closed).
  int callbackFrames() const { return obtainedFrames_; }
  // Callback passes that found no block queued while the device ran
  // (underruns after the first block arrived).
  uint32_t underruns() const;
  // Frames of queued blocks handed to SDL since open (for latency checks).
  uint64_t playedFrames() const;

 private:
  static void audioCallback(void* self, uint8_t* stream, int length);
  void fill(uint8_t* stream, int length);

  using Block = std::array<int16_t, BlockFrames * 2>;
  uint32_t deviceId_ = 0;  // SDL_AudioDeviceID, 0 when closed
  SDL_semaphore* blockDone_ = nullptr;
  bool subsystemOpen_ = false;
  int obtainedFrames_ = 0;
  // Guarded by SDL's device lock (the callback runs with it held).
  std::array<Block, QueueBlocks> ring_{};
  int head_ = 0;    // block being played
  int queued_ = 0;  // blocks in the ring
  int offset_ = 0;  // samples of ring_[head_] already played
  bool started_ = false;
  uint32_t underruns_ = 0;
  uint64_t playedFrames_ = 0;
};

}  // namespace pelundario::platform
