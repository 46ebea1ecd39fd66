// Streams the mixed channels to the sound device, which takes each block on
// its own thread just in time (that thread is the render thread), or,
// without a device, renders whole blocks in lock-step when the caller asks
// (the headless game and the tools). It is also the game's door to the sound
// engine: every request takes the one lock that the render thread holds
// while it mixes a block, so the channels never change under the mixer.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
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

class AudioOutput final : public SoundRequests, private platform::BlockSource {
 public:
  using BlockSink = std::function<void(const int16_t* block, int frames)>;

  // device == nullptr: lock-step mode, no thread; the caller renders with
  // renderUntil.
  AudioOutput(SoundEngine& engine, platform::SoundDevice* device);
  // stopAudio(); a device still opening is then waited for, however long.
  ~AudioOutput() override;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Opens the device, which starts taking blocks: a silent one first, then
  // the mix. Does nothing in lock-step mode, when already started, or when
  // the device cannot be opened (the game then runs silent).
  // InBackground opens it on a thread of its own and returns at once.
  void startAudio(AudioStart start = AudioStart::WaitForDevice);
  // Closes the device, which first finishes a block being mixed, then
  // releases the channel texts still held. Idempotent. False when a
  // background open is still under way after OpenWaitMs (a sound server that
  // never answers, a driver writing into a FIFO): the device is then left as
  // it is, neither closed nor waited for, and the caller ends the process
  // without destroying this output or the device, which the open may still
  // touch. Quitting never waits for ever on a device.
  static constexpr uint32_t OpenWaitMs = 500;  // ms
  bool stopAudio();

  // Lock-step: mixes whole blocks until at least sampleTime frames are
  // rendered; requests made before the call take effect from the next block.
  // Does nothing in device mode.
  void renderUntil(uint64_t sampleTime);
  uint64_t renderedFrames() const { return renderedFrames_.load(); }

  // Every mixed block is also handed to the sink (for WAV files and tools),
  // on the thread that mixed it, while the lock is held.
  void setBlockSink(BlockSink sink);
  // Whether the device is open and its thread takes blocks from the mixer.
  bool renderThreadRunning() const { return threadRunning_.load(); }
  // A device that has asked for no block this long counts as gone quiet:
  // its channels cannot advance, so none of them counts as playing (the end
  // screens wait for one to end) until it asks again.
  static constexpr uint32_t DefaultQuietMs = 5000;
  void setQuietTimeout(uint32_t ms) { quietMs_ = ms; }

  void playEffect(int id) override;
  void playChannelText(int channel, const char* text) override;
  void playEffectAt(int id, SoundPlace place) override;
  void playChannelTextAt(int channel, const char* text, SoundPlace place) override;
  void playSong(const uint8_t* data, size_t length) override;
  void playSongPart(const uint8_t* data, size_t length) override;
  void stopChannel(int channel) override;
  void stopAllChannels() override;
  // False for every channel while no render thread runs in device mode, or
  // the device has gone quiet: the channels cannot advance then, and the end
  // screens must not wait for ever.
  bool isChannelPlaying(int channel) override;
  void freeAllChannelTexts();
  void newAllChannelTexts();

  // Volumes in tenths, each applied as a channel's gain before the sum: the
  // music volume on a channel while it plays a part of the song, the
  // effects volume while it plays an effect or a channel text. Before the
  // first song, channels 0-3 count as the song's. FullVolume keeps every
  // sample exactly as it is mixed without volumes.
  static constexpr int FullVolume = 10;
  static constexpr int SongChannels = MusicChannels;
  void setVolumes(int music, int effects);
  double channelGain(int channel);

 private:
  using Block = std::array<int16_t, platform::BlockFrames * 2>;

  bool openAudioDevice();
  void closeAudioDevice();
  // The device's thread asks for its next block.
  void renderBlock(int16_t* block) override;
  // Mixes one block and hands it to the sink; the caller holds lock_.
  void mixLocked(int16_t* block);
  // The channel now plays a part of the song (or an effect): its gain
  // follows that volume. The caller holds lock_.
  void setChannelRole(int channel, bool song);

  SoundEngine& engine_;
  platform::SoundDevice* device_;
  Mixer mixer_;
  std::mutex lock_;
  std::atomic<bool> threadRunning_{false};
  std::atomic<uint64_t> renderedFrames_{0};
  std::atomic<bool> deviceOpen_{false};
  std::thread opener_;             // a background open; joined before the device closes
  std::future<void> openerDone_;   // ready once the background open returned
  bool silentBlockGiven_ = false;  // render thread only
  uint32_t quietMs_ = DefaultQuietMs;
  // steady_clock time of the device's last request for a block (or of open).
  std::atomic<int64_t> lastRequestNs_{0};
  BlockSink sink_;
  Block lockStepBlock_{};
  int musicVolume_ = FullVolume;  // under lock_, like the three below
  int effectsVolume_ = FullVolume;
  std::array<bool, EngineChannelCount> playsSong_ = [] {
    std::array<bool, EngineChannelCount> song{};
    for (int i = 0; i < SongChannels; ++i) song[i] = true;
    return song;
  }();
};

}  // namespace pelundario
