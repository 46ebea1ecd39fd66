// The endless game's music: after a level step, or after two passes of a
// part, the next part starts on a bar line of the part that played.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "game_dir.h"
#include "game_driver.h"

namespace pelundario::testing {
namespace {

void writeSong(const GameDir& dir, const char* name, const std::string& lines) {
  std::ofstream(dir.file(std::string("bgm/") + name), std::ios::binary) << lines;
}

// Channel 0 plays on in every part; channel 1 ends at once in the main song
// and plays on in the second part, which tells the two apart.
struct EndlessMusic : ::testing::Test {
  EndlessMusic() {
    writeSong(dir, "main.mml",
              "# one\r\n# Tempo: 125 bpm, 4/4\r\n# Form (bars): intro 1 |: a 1, b 1 :|\r\n"
              "0t125 c1 L c1c1\r\n1t125 x\r\n");
    writeSong(dir, "endless2.mml", "# two\r\n# Tempo: 90 bpm, 4/4\r\n0t90 L c1\r\n1t90 L e1\r\n");
    writeSong(dir, "endless3.mml", "# three\r\n# Tempo: 90 bpm, 4/4\r\n0t90 L c1\r\n1t90 x\r\n");
  }
  GameDir dir{GameData::EmptySongs};
  GameDriver d;
};

TEST_F(EndlessMusic, ALevelStepStartsTheNextPartOnABarLine) {
  d.toTitle();
  d.hold(1, 0, ButtonDecide);
  ASSERT_EQ(d.state(), GameState::GameStart);
  // A request sounds from the first sample the mixer renders after it.
  const uint64_t songStart = d.game().audio().renderedFrames();
  while (d.state() != GameState::Playing) d.hold(1, 0, 0);
  ASSERT_FALSE(d.game().audio().isChannelPlaying(1));

  // Close to the first level step, at 180 s.
  d.edit([](MatchVariables& v) { v.clockSeconds = 178; });
  const double bar = 44100 * 240.0 / 125;
  int64_t stepFrame = -1, partStart = -1;
  for (int frame = 0; frame < 10 * 60 && partStart < 0; ++frame) {
    const uint64_t before = d.game().audio().renderedFrames();  // where this frame's requests sound
    const int32_t multiplier = d.game().puzzle().match().vars().scoreMultiplier;
    d.hold(1, 0, 0);
    if (stepFrame < 0 && d.game().puzzle().match().vars().scoreMultiplier > multiplier)
      stepFrame = static_cast<int64_t>(before);
    if (d.game().audio().isChannelPlaying(1)) partStart = static_cast<int64_t>(before);
  }
  ASSERT_GE(stepFrame, 0) << "no level step";
  ASSERT_GE(partStart, 0) << "the second part never started";
  EXPECT_GE(partStart, stepFrame);
  EXPECT_LE(partStart - stepFrame, bar + 1500) << "waited longer than a bar";
  const double sinceSong = double(partStart - static_cast<int64_t>(songStart));
  const double offBar = sinceSong - bar * std::round(sinceSong / bar);
  EXPECT_LE(std::abs(offBar), 750.0) << "samples off the bar line: the nearest block";
  EXPECT_TRUE(d.game().audio().isChannelPlaying(0));
}

// Without a step the part plays its intro and two passes of its loop (here
// 1 + 2 x 2 bars), then the next one takes over on the bar line.
TEST_F(EndlessMusic, WithoutAStepThePartMovesOnAfterTwoPasses) {
  d.toTitle();
  d.hold(1, 0, ButtonDecide);
  const uint64_t songStart = d.game().audio().renderedFrames();
  const double bar = 44100 * 240.0 / 125;
  int64_t partStart = -1;
  for (int frame = 0; frame < 15 * 60 && partStart < 0; ++frame) {
    const uint64_t before = d.game().audio().renderedFrames();
    d.hold(1, 0, 0);
    if (d.game().audio().isChannelPlaying(1)) partStart = static_cast<int64_t>(before);
  }
  ASSERT_GE(partStart, 0) << "the part never moved on";
  EXPECT_NEAR(double(partStart - static_cast<int64_t>(songStart)), 5 * bar, 750.0);
}

}  // namespace
}  // namespace pelundario::testing
