// A versus match against the computer as the game runs it: the computer's
// presses are the right side's samples, it beats a player who does nothing,
// and the recording of the match replays it without the computer.
#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "app/run/headless_run.h"
#include "app/run/trace.h"
#include "game_dir.h"
#include "versus_replay.h"

namespace pelundario::testing {
namespace {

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

// At the machine: a player alone who joined with the keyboard's left half
// plays the left board with those keys against the computer.
TEST(VersusComputer, APlayerAloneAtTheMachinePlaysWithTheKeysThatJoined) {
  GameDir dir;
  platform::HeadlessPlatform platform;
  platform::FileWriter writer;
  Game game(PlatformServices{platform, platform, platform, platform, writer, nullptr});
  game.openWindow();
  const auto frames = [&](int count) {
    for (int ran = 0; ran < count;) {
      if (game.frameTick()) {
        ++ran;
      } else {
        platform.advanceMs(1);
      }
    }
  };
  const auto tap = [&](platform::Key key) {
    platform.setKey(key, true);
    frames(1);
    platform.setKey(key, false);
    frames(2);
  };
  frames(5);
  ASSERT_EQ(game.flow().gameState, GameState::Title);
  tap(platform::Key::F2);
  ASSERT_EQ(game.flow().gameState, GameState::VersusSetup);
  tap(platform::Key::G);  // the left half's turn key joins
  tap(platform::Key::G);  // and starts against the computer
  for (int f = 0; f < 400 && game.flow().gameState != GameState::VersusPlaying; ++f) frames(1);
  for (int f = 0; f < 200 && game.versus().board(0).puzzle.match().vars().pairPhase !=
                                 PairPhase::Control;
       ++f) {
    frames(1);
  }
  ASSERT_EQ(game.computerOpponent(), 3);
  const int before = game.versus().board(0).puzzle.match().vars().pivotColumn;
  tap(platform::Key::D);  // the left half's right
  EXPECT_EQ(game.versus().board(0).puzzle.match().vars().pivotColumn, before + 1);
  game.closeWindow();
}

}  // namespace
}  // namespace pelundario::testing
