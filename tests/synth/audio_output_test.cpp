// The audio output's two modes and its lifecycle against a fake device.
#include "synth/audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "fake_sound_device.h"

namespace pelundario {
namespace {

using test::FakeSoundDevice;

constexpr int EndJingle = static_cast<int>(SoundEffect::EndJingle);  // on channel 0
constexpr uint32_t Forever = 600000;                                 // ms: a wait no test may reach

bool allZero(const int16_t* samples, size_t count) {
  return std::all_of(samples, samples + count, [](int16_t v) { return v == 0; });
}

bool anyChannelPlaying(AudioOutput& out) {
  for (int i = 0; i < ChannelCount; ++i) {
    if (out.isChannelPlaying(i)) return true;
  }
  return false;
}

// Polls until the render thread has ended; false after twenty seconds.
bool waitUntilThreadEnds(const AudioOutput& out) {
  for (int i = 0; i < 4000 && out.renderThreadRunning(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !out.renderThreadRunning();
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

TEST_F(AudioOutputTest, DeviceGetsASilentFirstBlockThenTheMix) {
  AudioOutput out(*engine, &device);
  out.playEffect(EndJingle);  // already playing before the thread starts
  EXPECT_FALSE(out.isChannelPlaying(0)) << "no render thread yet";
  std::vector<std::vector<int16_t>> sunk;
  out.setBlockSink(
      [&](const int16_t* block, int frames) { sunk.emplace_back(block, block + frames * 2); });
  device.startPlayback(std::chrono::microseconds(500));
  out.startAudio();
  EXPECT_TRUE(out.renderThreadRunning());
  EXPECT_TRUE(out.isChannelPlaying(0));
  ASSERT_TRUE(device.waitFor([&] { return device.writtenLocked() >= 4; }));
  out.stopAudio();
  device.stopPlayback();

  const std::vector<FakeSoundDevice::Block> written = device.written();
  ASSERT_GE(written.size(), 4u);
  EXPECT_TRUE(allZero(written[0].data(), written[0].size()));
  EXPECT_FALSE(allZero(written[1].data(), written[1].size()));
  // The device plays exactly what the mixer made, in order.
  ASSERT_GE(sunk.size(), written.size() - 1);
  for (size_t i = 1; i < written.size(); ++i) {
    EXPECT_TRUE(std::equal(written[i].begin(), written[i].end(), sunk[i - 1].begin())) << i;
  }
  EXPECT_EQ(device.opens(), 1);
  EXPECT_EQ(device.closes(), 1);
}

TEST_F(AudioOutputTest, StopWhileWaitingWakesTheThreadAndClosesAfterIt) {
  device.signalOnOpen = false;  // the thread blocks in its first wait
  AudioOutput out(*engine, &device);
  out.setWaitTimeout(Forever);
  bool threadRanAtClose = true;
  device.onClose = [&] { threadRanAtClose = out.renderThreadRunning(); };
  out.newAllChannelTexts();
  out.startAudio();
  ASSERT_TRUE(device.waitFor([&] { return device.waitsLocked() >= 1; }));

  out.stopAudio();  // would hang for ten minutes if the wait were not woken
  EXPECT_FALSE(out.renderThreadRunning());
  EXPECT_FALSE(threadRanAtClose);
  EXPECT_EQ(device.closes(), 1);
  // It finished the block it was woken for, then released the texts.
  EXPECT_EQ(out.renderedFrames(), 1500u);
  for (int i = 0; i < ChannelCount; ++i) EXPECT_EQ(engine->channel(i).textOwned, 0) << i;

  out.stopAudio();
  EXPECT_EQ(device.closes(), 1) << "stopAudio is idempotent";
}

TEST_F(AudioOutputTest, SilentDeviceEndsTheThreadAndEveryChannelCountsAsStopped) {
  device.signalOnOpen = false;
  AudioOutput out(*engine, &device);
  out.setWaitTimeout(20);
  bool threadRanAtClose = true;
  device.onClose = [&] { threadRanAtClose = out.renderThreadRunning(); };
  out.startAudio();
  out.playEffect(EndJingle);
  ASSERT_TRUE(waitUntilThreadEnds(out));

  EXPECT_EQ(engine->channel(0).playing, 1) << "the channel itself cannot advance any more";
  EXPECT_FALSE(anyChannelPlaying(out));
  EXPECT_EQ(out.renderedFrames(), 0u);
  EXPECT_EQ(device.writtenCount(), 1u);

  out.stopAudio();  // the thread is already gone: nothing to wait for
  EXPECT_FALSE(threadRanAtClose);
  EXPECT_EQ(device.closes(), 1);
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
  out.stopAudio();
  EXPECT_EQ(device.writtenCount(), 0u);
  EXPECT_EQ(device.closes(), 0) << "never opened, never closed";
}

}  // namespace
}  // namespace pelundario
