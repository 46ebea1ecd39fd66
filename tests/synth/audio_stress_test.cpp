// The hand-over between the main thread and the render thread under load:
// thousands of song starts, effects, texts and stops while the render
// thread mixes for a device that asks for blocks from a thread of its own. Built
// with ThreadSanitizer (ctest -L tsan), any unguarded access is a report.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "fake_sound_device.h"
#include "synth/audio_output.h"

namespace pelundario {
namespace {

constexpr char Song[] =
    "0t150@2o4l8v12 L cdefgab>c<\r\n"
    "1t0@48o2l4 L c g c g\r\n"
    "3t0@68l16 L cccc\r\n";

TEST(AudioHandOver, RequestsFromTheMainThreadWhileTheRenderThreadMixes) {
  auto engine = std::make_unique<SoundEngine>();
  test::FakeSoundDevice device;
  AudioOutput out(*engine, &device);
  out.newAllChannelTexts();
  device.startPlayback(std::chrono::microseconds(50));
  out.startAudio();
  ASSERT_TRUE(out.renderThreadRunning());

  const auto* song = reinterpret_cast<const uint8_t*>(Song);
  const uint64_t framesAtStart = out.renderedFrames();
  int requests = 0;
  int playingSeen = 0;
  // Keep going until the render thread has mixed plenty of blocks between
  // the requests, however the two threads are scheduled.
  while (requests < 4000 || out.renderedFrames() - framesAtStart < 200 * platform::BlockFrames) {
    switch (requests % 7) {
      case 0:
        out.playSong(song, std::strlen(Song));
        break;
      case 1:
        out.playEffect(requests % 10);
        break;
      case 2:
        out.playChannelText(4, "t120@0o6l48v13 i30cgx");
        break;
      case 3:
        playingSeen += out.isChannelPlaying(requests % 8) ? 1 : 0;
        break;
      case 4:
        out.stopAllChannels();
        break;
      case 5:
        out.playSongPart(song, std::strlen(Song));
        break;
      default:
        out.playEffect(7);
        break;
    }
    ++requests;
  }
  out.stopAudio();

  EXPECT_GE(requests, 4000);
  EXPECT_GT(playingSeen, 0);
  EXPECT_GE(out.renderedFrames() - framesAtStart, 200u * platform::BlockFrames);
  EXPECT_FALSE(out.renderThreadRunning());
  for (int i = 0; i < ChannelCount; ++i) EXPECT_EQ(engine->channel(i).textOwned, 0) << i;
}

}  // namespace
}  // namespace pelundario
