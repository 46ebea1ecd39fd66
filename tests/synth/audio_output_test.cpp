// The audio output's two modes and its lifecycle against a fake device.
#include "synth/audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fake_sound_device.h"

namespace pelundario {
namespace {

using test::FakeSoundDevice;

constexpr int EndJingle = static_cast<int>(SoundEffect::EndJingle);  // on channel 0

bool allZero(const int16_t* samples, size_t count) {
  return std::all_of(samples, samples + count, [](int16_t v) { return v == 0; });
}

bool anyChannelPlaying(AudioOutput& out) {
  for (int i = 0; i < ChannelCount; ++i) {
    if (out.isChannelPlaying(i)) return true;
  }
  return false;
}

class AudioOutputTest : public ::testing::Test {
 protected:
  std::unique_ptr<SoundEngine> engine = std::make_unique<SoundEngine>();
  FakeSoundDevice device;
};

TEST_F(AudioOutputTest, LockStepRendersWholeBlocksUpToTheSampleTime) {
  AudioOutput out(*engine, nullptr);
  std::vector<int16_t> sunk;
  out.setBlockSink([&](const int16_t* block, int frames) {
    EXPECT_EQ(frames, platform::BlockFrames);
    sunk.insert(sunk.end(), block, block + frames * 2);
  });
  out.startAudio();
  EXPECT_FALSE(out.renderThreadRunning());

  struct Step {
    uint64_t until;
    uint64_t rendered;
  };
  for (const Step s : {Step{0, 0}, Step{1, 1500}, Step{1500, 1500}, Step{3001, 4500}}) {
    out.renderUntil(s.until);
    EXPECT_EQ(out.renderedFrames(), s.rendered) << s.until;
  }
  ASSERT_EQ(sunk.size(), 4500u * 2);
  EXPECT_TRUE(allZero(sunk.data(), sunk.size()));

  // A request between two calls sounds from the next block on.
  out.playEffect(EndJingle);
  EXPECT_TRUE(out.isChannelPlaying(0));
  out.renderUntil(4501);
  ASSERT_EQ(sunk.size(), 6000u * 2);
  EXPECT_FALSE(allZero(sunk.data() + 4500 * 2, 1500 * 2));

  // The jingle ends on its own, and the channel then counts as stopped.
  out.renderUntil(44100 * 3);
  EXPECT_FALSE(out.isChannelPlaying(0));
}

// A song may use any channel, and an effect may sound on a song's channel:
// each channel's gain follows what it plays now, not its number.
TEST_F(AudioOutputTest, AChannelsVolumeFollowsWhatItPlays) {
  AudioOutput out(*engine, nullptr);
  out.setVolumes(0, 5);
  const auto gains = [&] {
    std::vector<double> g;
    for (int i = 0; i < ChannelCount; ++i) g.push_back(out.channelGain(i));
    return g;
  };
  EXPECT_EQ(gains(), (std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5})) << "before any song";

  const std::string song = "1t120l4 L cdef\r\n5t120@34l4 L gab>c\r\n";
  out.playSong(reinterpret_cast<const uint8_t*>(song.data()), song.size());
  EXPECT_EQ(gains(), (std::vector<double>{0.5, 0, 0.5, 0.5, 0.5, 0, 0.5, 0.5}));
  // With the music silent, so is the whole song, channel 5 included.
  std::vector<int16_t> mixed;
  out.setBlockSink([&](const int16_t* block, int frames) {
    mixed.insert(mixed.end(), block, block + frames * 2);
  });
  out.renderUntil(44100);
  ASSERT_TRUE(out.isChannelPlaying(1) && out.isChannelPlaying(5));
  EXPECT_TRUE(allZero(mixed.data(), mixed.size()));

  // The end jingle on channel 0 and a channel text on channel 5 are effects.
  out.playEffect(EndJingle);
  out.playChannelText(5, "t120l8 cde");
  EXPECT_EQ(gains(), (std::vector<double>{0.5, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5}));
  out.setVolumes(10, 0);
  EXPECT_EQ(gains(), (std::vector<double>{0, 1, 0, 0, 0, 0, 0, 0}));
  // Absent song data only stops: the volumes stay with what played last.
  out.playSong(nullptr, 0);
  EXPECT_EQ(gains(), (std::vector<double>{0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(AudioOutputTest, DeviceGetsASilentFirstBlockThenTheMix) {
  AudioOutput out(*engine, &device);
  out.playEffect(EndJingle);  // already playing before the device opens
  EXPECT_FALSE(out.isChannelPlaying(0)) << "no render thread yet";
  std::vector<std::vector<int16_t>> sunk;
  out.setBlockSink(
      [&](const int16_t* block, int frames) { sunk.emplace_back(block, block + frames * 2); });
  out.startAudio();
  EXPECT_TRUE(out.renderThreadRunning());
  EXPECT_TRUE(out.isChannelPlaying(0));
  ASSERT_TRUE(device.pull(4));
  out.stopAudio();

  const std::vector<FakeSoundDevice::Block> played = device.played();
  ASSERT_EQ(played.size(), 4u);
  EXPECT_TRUE(allZero(played[0].data(), played[0].size()));
  EXPECT_FALSE(allZero(played[1].data(), played[1].size()));
  // The device plays exactly what the mixer made, in order, mixed as it asks.
  ASSERT_EQ(sunk.size(), 3u);
  EXPECT_EQ(out.renderedFrames(), 3u * platform::BlockFrames);
  for (size_t i = 1; i < played.size(); ++i) {
    EXPECT_TRUE(std::equal(played[i].begin(), played[i].end(), sunk[i - 1].begin())) << i;
  }
  EXPECT_EQ(device.opens(), 1);
  EXPECT_EQ(device.closes(), 1);
}

// A request sounds in the very next block the device asks for: nothing is
// mixed ahead and left waiting in a queue.
TEST_F(AudioOutputTest, ARequestSoundsInTheNextBlockAsked) {
  AudioOutput out(*engine, &device);
  out.startAudio();
  ASSERT_TRUE(device.pull(3));
  out.playEffect(EndJingle);
  ASSERT_TRUE(device.pull(1));
  const std::vector<FakeSoundDevice::Block> played = device.played();
  ASSERT_EQ(played.size(), 4u);
  EXPECT_TRUE(allZero(played[2].data(), played[2].size()));
  EXPECT_FALSE(allZero(played[3].data(), played[3].size()));
}

TEST_F(AudioOutputTest, StopWaitsForTheBlockBeingMixedThenReleasesTheTexts) {
  AudioOutput out(*engine, &device);
  out.newAllChannelTexts();
  device.startPlayback(std::chrono::microseconds(100));
  out.startAudio();
  ASSERT_TRUE(device.waitFor([&] { return device.playedLocked() >= 3; }));

  out.stopAudio();
  EXPECT_FALSE(out.renderThreadRunning());
  EXPECT_EQ(device.closes(), 1);
  // No block was left half mixed: every block asked for was handed over.
  EXPECT_EQ(out.renderedFrames(), (device.played().size() - 1) * platform::BlockFrames);
  for (int i = 0; i < ChannelCount; ++i) EXPECT_EQ(engine->channel(i).textOwned, 0) << i;
  EXPECT_FALSE(device.pull()) << "a closed device asks for nothing";

  out.stopAudio();
  EXPECT_EQ(device.closes(), 1) << "stopAudio is idempotent";
}

TEST_F(AudioOutputTest, ADeviceThatStopsAskingLetsEveryChannelCountAsStopped) {
  AudioOutput out(*engine, &device);
  out.setQuietTimeout(20);
  out.startAudio();
  out.playEffect(EndJingle);
  ASSERT_TRUE(device.pull(2));
  EXPECT_TRUE(out.isChannelPlaying(0));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(engine->channel(0).playing, 1) << "the channel itself cannot advance";
  EXPECT_FALSE(anyChannelPlaying(out)) << "so the end screens need not wait for it";
  ASSERT_TRUE(device.pull(1));
  EXPECT_TRUE(out.isChannelPlaying(0)) << "a device that asks again plays again";
  out.stopAudio();
}

TEST_F(AudioOutputTest, DeviceThatCannotOpenLeavesTheGameSilent) {
  device.openSucceeds = false;
  AudioOutput out(*engine, &device);
  out.startAudio();
  out.playEffect(EndJingle);
  EXPECT_FALSE(out.renderThreadRunning());
  EXPECT_FALSE(anyChannelPlaying(out));
  out.renderUntil(44100);  // lock-step only: ignored with a device
  EXPECT_EQ(out.renderedFrames(), 0u);
  EXPECT_FALSE(device.pull());
  out.stopAudio();
  EXPECT_EQ(device.closes(), 0) << "never opened, never closed";
}

// A device whose open returns only when the test lets it, as a sound server
// that does not answer or SDL's disk driver writing into a FIFO.
class StuckOpenDevice final : public platform::SoundDevice {
 public:
  bool open(platform::BlockSource&) override {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return free_; });
    return true;
  }
  void close() override { ++closes; }
  void release() {
    std::lock_guard<std::mutex> guard(mutex_);
    free_ = true;
    released_.notify_all();
  }
  std::atomic<int> closes{0};

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool free_ = false;
};

TEST_F(AudioOutputTest, AQuitWaitsBoundedForADeviceStuckInItsOpen) {
  StuckOpenDevice stuck;
  {
    AudioOutput out(*engine, &stuck);
    out.startAudio(AudioStart::InBackground);
    auto stop = std::async(std::launch::async, [&] { return out.stopAudio(); });
    const bool returned = stop.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    EXPECT_TRUE(returned) << "a quit waited for the open";
    if (!returned) stuck.release();
    EXPECT_FALSE(stop.get()) << "told that the open has not returned";
    EXPECT_EQ(stuck.closes, 0) << "a device still opening is not closed";
    stuck.release();
    EXPECT_TRUE(out.stopAudio());
    EXPECT_EQ(stuck.closes, 1);
  }
}

}  // namespace
}  // namespace pelundario
