// The player's choices on hand-made boards, and that a match against it
// plays the same every time.
#include "ai/computer_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai_fixtures.h"
#include "game/puzzle.h"

namespace pelundario::ai {
namespace {

using testing::loadBoard;
using testing::pairAtSpawn;

// The placement every level values most, with its settle result.
struct Best {
  Placement placement;
  SettleResult settled;
};
Best bestOf(ComputerPlayer& player, const MatchVariables& v, const Playfield& field) {
  player.decideNow(BoardView{v, field});
  const PathFinder& paths = player.paths();
  int best = 0;
  for (int i = 1; i < paths.count(); ++i) {
    if (player.value(i) > player.value(best)) best = i;
  }
  Playfield settled = paths.core(best).field();
  return {paths.placement(best), settleField(settled)};
}

TEST(ComputerPlayer, TakesAWaitingChainAtEveryLevel) {
  // Two 1s on column 2 with two 2s beside: a 1 under a 2 dropped on
  // column 2 clears the 1s and lets the 2 fall into a second line.
  Playfield field;
  loadBoard(field, {"..1.....", "221....."});
  for (int level = LowestLevel; level <= HighestLevel; ++level) {
    ComputerPlayer player(level, 7);
    const Best best = bestOf(player, pairAtSpawn(1, 2), field);
    EXPECT_EQ(best.settled.chainSteps, 2) << "level " << level;
    EXPECT_EQ(best.placement.pivotColumn, 2) << "level " << level;
  }
}

TEST(ComputerPlayer, NeverChoosesToTopOut) {
  // Column 3 stands up to row 3: a pair left there locks with its
  // satellite in the spawn cell, even though its 1 would make a line with
  // the two 1s on top.
  Playfield field;
  loadBoard(field,
            {"...1....", "...1....", "...2....", "...2....", "...1....", "...1....", "...2...."});
  for (int level = LowestLevel; level <= HighestLevel; ++level) {
    // Many seeds, so that the mistakes of the low levels are tried too.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      ComputerPlayer player(level, seed);
      const MatchVariables v = pairAtSpawn(1, 3);
      const int chosen = player.decideNow(BoardView{v, field});
      ASSERT_GE(chosen, 0);
      EXPECT_FALSE(player.paths().core(chosen).toppedOut()) << "level " << level;
      int losing = 0;
      for (int i = 0; i < player.paths().count(); ++i) losing += player.paths().core(i).toppedOut();
      EXPECT_GT(losing, 0) << "the board offers a way to lose";
    }
  }
}

// A whole endless game on the real puzzle, driven by the player frame by
// frame; the inputs it gave.
std::vector<FrameInput> playGame(int level, uint32_t seed, int frames, Puzzle& puzzle) {
  puzzle.generator().state = 12345;
  puzzle.resetScore();
  puzzle.resetGame(GameMode::Endless);
  ComputerPlayer player(level, seed);
  std::vector<FrameInput> inputs;
  for (int f = 0; f < frames; ++f) {
    const FrameInput in = player.nextInput(BoardView{puzzle.match().vars(), puzzle.playfield()});
    inputs.push_back(in);
    if (puzzle.step(in, false).toppedOut) break;
  }
  return inputs;
}

TEST(ComputerPlayer, TheSameMatchPlaysTheSame) {
  Puzzle first, second, other;
  const std::vector<FrameInput> a = playGame(2, 99, 6000, first);
  const std::vector<FrameInput> b = playGame(2, 99, 6000, second);
  EXPECT_EQ(a, b);
  EXPECT_EQ(first.match().vars().score, second.match().vars().score);
  EXPECT_GT(first.match().vars().score, 0) << "it plays";
  // Its own generator decides the mistakes: another seed, another game.
  EXPECT_NE(playGame(2, 100, 6000, other), a);
}

// Something moves the pair behind the player's back (here: a press that is
// not its own): its copy of the core no longer matches, it plans again
// from where the pair is, and the pair lands where the new plan says.
TEST(ComputerPlayer, PlansAgainWhenThePairIsNotWhereItsPlanSays) {
  Puzzle puzzle;
  puzzle.generator().state = 77;
  puzzle.resetGame(GameMode::Endless);
  ComputerPlayer player(5, 1);
  const auto view = [&] { return BoardView{puzzle.match().vars(), puzzle.playfield()}; };
  int frame = 0;
  for (; puzzle.match().vars().pairPhase != PairPhase::Control; ++frame) {
    puzzle.step(player.nextInput(view()), false);
  }
  // Into the walk: past the reaction time and the first press.
  for (int f = 0; f < levelTraits(5).reactionFrames + 2; ++f) {
    puzzle.step(player.nextInput(view()), false);
  }
  ASSERT_GE(player.chosen(), 0);
  // Two frames of someone else's hands: a turn, then letting go.
  FrameInput turn;
  turn.buttons = ButtonSecond;
  puzzle.step(turn, false);
  puzzle.step(FrameInput{0, DirectionCode::None, DirectionCode::None, 0, ButtonSecond}, false);
  while (puzzle.match().vars().pairPhase == PairPhase::Control) {
    puzzle.step(player.nextInput(view()), false);
  }
  const Placement& replanned = player.paths().placement(player.chosen());
  const MatchVariables& v = puzzle.match().vars();
  EXPECT_EQ(placedCells(replanned),
            placedCells(Placement{
                v.pivotColumn, v.pivotRow, v.rotation, v.pivotKind, v.satelliteKind, {}, 0}));
}

// The decision is spread over the reaction time: no frame weighs every
// placement, and the choice is there by the first press.
TEST(ComputerPlayer, SpreadsItsDecisionOverTheReactionTime) {
  for (int level = LowestLevel; level <= HighestLevel; ++level) {
    ComputerPlayer player(level, 1);
    SimCore core;
    core.load(pairAtSpawn(1, 2), Playfield{});
    int frames = 0;
    while (player.chosen() < 0 && frames < 100) {
      const MatchVariables& v = core.vars();
      core.step(player.nextInput(BoardView{v, core.field()}));
      ++frames;
    }
    EXPECT_GT(frames, 2) << "level " << level;
    EXPECT_LE(frames, levelTraits(level).reactionFrames) << "level " << level;
  }
}

// The presses come no faster than the level's rate.
TEST(ComputerPlayer, PressesAtItsLevelsRate) {
  for (int level = LowestLevel; level <= HighestLevel; ++level) {
    Puzzle puzzle;
    const std::vector<FrameInput> inputs = playGame(level, 5, 3000, puzzle);
    int last = -1000, shortest = 1000, presses = 0;
    for (int f = 0; f < static_cast<int>(inputs.size()); ++f) {
      const FrameInput& in = inputs[f];
      const bool press = (in.directionChanged() && in.direction != DirectionCode::None &&
                          in.direction != DirectionCode::Down) ||
                         (in.buttonsChanged() && in.buttons != 0);
      if (!press) continue;
      ++presses;
      if (f - last < shortest) shortest = f - last;
      last = f;
    }
    EXPECT_GT(presses, 10) << "level " << level;
    EXPECT_GE(shortest, levelTraits(level).pressInterval) << "level " << level;
  }
}

}  // namespace
}  // namespace pelundario::ai
