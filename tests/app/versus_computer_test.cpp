// A versus match against the computer as the game runs it: the computer's
// presses are the right side's samples, it beats a player who does nothing,
// and the recording of the match replays it without the computer.
#include <gtest/gtest.h>

#include <string>

#include "app/headless_run.h"
#include "app/trace.h"
#include "game_dir.h"

namespace pelundario::testing {
namespace {

Replay versusReplay() {
  Replay replay;
  replay.setVersus(true);
  return replay;
}

std::string traceLine(HeadlessRun& run) {
  char line[TraceLineCapacity];
  return std::string(line, formatTraceLine(run.game(), run.framesRun(), line));
}

constexpr int MatchLimit = 60 * 60 * 10;  // frames: an idle left side tops out long before

TEST(VersusComputer, BeatsAnIdlePlayerAndItsRecordingReplaysWithoutIt) {
  GameDir dir;
  const std::string file = dir.file("computer.replay");
  std::string last;
  {
    HeadlessRun run(versusReplay());
    run.game().setComputerOpponent(3);
    std::string error;
    ASSERT_TRUE(run.setOutputs({"", "", "", file, 0}, error)) << error;
    ASSERT_TRUE(run.runFrame(ReplayFrame{}));  // the loading frame starts the match
    EXPECT_EQ(run.game().computerOpponent(), 3);
    int presses = 0;
    for (int f = 0; f < MatchLimit && run.game().versus().winner() < 0; ++f) {
      ASSERT_TRUE(run.runFrame(ReplayFrame{}));
      const InputState& right = run.game().secondInput();
      if (right.buttons != right.previousButtons && right.buttons != 0) ++presses;
    }
    EXPECT_EQ(run.game().versus().winner(), 1);
    EXPECT_EQ(run.game().versus().board(1).roundsWon, 2);
    EXPECT_GT(presses, 0) << "the computer turns its pairs";
    last = traceLine(run);
    ASSERT_TRUE(run.close(error)) << error;
  }
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::load(file, replay, error)) << error;
  HeadlessRun again(replay);
  again.runFrames(replay.length());
  EXPECT_EQ(again.game().computerOpponent(), 0);
  EXPECT_EQ(traceLine(again), last);
}

}  // namespace
}  // namespace pelundario::testing
