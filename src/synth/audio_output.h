// Streams the mixed channels to the sound device from a render thread, or,
// without a device, renders whole blocks in lock-step when the caller asks
// (the headless game and the tools). It is also the game's door to the sound
// engine: every request takes the one lock that the render thread holds
// while it mixes a block, so the channels never change under the mixer.
#pragma once

#include <array>
#include <atomic>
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

  // Opens the device and starts the render thread, which first queues a
  // silent block. Does nothing in lock-step mode, when already started, or
  // when the device cannot be opened (the game then runs silent).
  void startAudio();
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

  // Volumes in tenths: music on the song channels 0-3, effects on 4-7, each
  // applied as the channel's gain before the sum. FullVolume keeps every
  // sample exactly as it is mixed without volumes.
  static constexpr int FullVolume = 10;
  static constexpr int SongChannels = 4;  // channels 0 .. 3; the effects have the rest
  void setVolumes(int music, int effects);
  double channelGain(int channel);

 private:
  using Block = std::array<int16_t, platform::BlockFrames * 2>;

  bool openAudioDevice();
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
  bool deviceOpen_ = false;
  uint32_t waitMs_ = DefaultWaitMs;
  BlockSink sink_;
  std::array<Block, 2> blocks_{};
};

}  // namespace pelundario
