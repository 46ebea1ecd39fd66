// Streams the mixed channels to the sound device from a render thread, or,
// without a device, renders whole blocks in lock-step when the caller asks
// (the headless game and the tools). It is also the game's door to the sound
// engine: every request takes the one lock that the render thread holds
// while it mixes a block, so the channels never change under the mixer.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "music/sound_engine.h"
#include "music/sound_requests.h"
#include "platform/platform.h"
#include "synth/mixer.h"

namespace pelundario {

// Whether startAudio waits for the device to open (tools, which need sound
// or nothing) or returns at once (the game: a device whose open blocks must
// not keep the window away; play is silent until it is ready).
enum class AudioStart : uint8_t { WaitForDevice, InBackground };

class AudioOutput final : public SoundRequests {
 public:
  using BlockSink = std::function<void(const int16_t* block, int frames)>;

  static constexpr uint32_t DefaultWaitMs = 5000;  // a device silent this long is given up

  // device == nullptr: lock-step mode, no thread; the caller renders with
  // renderUntil.
  AudioOutput(SoundEngine& engine, platform::SoundDevice* device);
  ~AudioOutput() override;  // stopAudio()
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Starts the render thread, which opens the device and first queues a
  // silent block. Does nothing in lock-step mode or when already started;
  // when the device cannot be opened the game runs silent.
  void startAudio(AudioStart start = AudioStart::WaitForDevice);
  // Ends the render thread, then closes the device. Idempotent.
  void stopAudio();

  // Lock-step: mixes whole blocks until at least sampleTime frames are
  // rendered; requests made before the call take effect from the next block.
  // Does nothing in device mode.
  void renderUntil(uint64_t sampleTime);
  uint64_t renderedFrames() const { return renderedFrames_.load(); }

  // Every mixed block is also handed to the sink (for WAV files and tools),
  // on the thread that mixed it, while the lock is held.
  void setBlockSink(BlockSink sink);
  // How long the render thread waits for the device before giving it up;
  // set it before startAudio.
  void setWaitTimeout(uint32_t ms) { waitMs_ = ms; }
  // True while the render thread streams to an open device.
  bool renderThreadRunning() const { return threadRunning_.load(); }

  void playEffect(int id) override;
  void playChannelText(int channel, const char* text) override;
  void playSong(const uint8_t* data, size_t length) override;
  void stopAllChannels() override;
  // False for every channel while no render thread runs in device mode: the
  // channels cannot advance then, and the end screens must not wait for ever.
  bool isChannelPlaying(int channel) override;
  void freeAllChannelTexts();
  void newAllChannelTexts();

 private:
  using Block = std::array<int16_t, platform::BlockFrames * 2>;

  void closeAudioDevice();
  void renderLoop();
  // Mixes one block and hands it to the sink; the caller holds lock_.
  void mixLocked(Block& block);

  SoundEngine& engine_;
  platform::SoundDevice* device_;
  Mixer mixer_;
  std::mutex lock_;
  std::thread renderThread_;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> threadRunning_{false};
  std::atomic<uint64_t> renderedFrames_{0};
  std::atomic<bool> deviceOpen_{false};
  // The open's outcome, for a startAudio that waits for it.
  std::mutex openLock_;
  std::condition_variable openDone_;
  bool opening_ = false;  // guarded by openLock_
  uint32_t waitMs_ = DefaultWaitMs;
  BlockSink sink_;
  std::array<Block, 2> blocks_{};
};

}  // namespace pelundario
