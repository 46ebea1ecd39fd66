// Whole play frames: their fixed order with pause and the two ends of a
// game, and a scripted game played through its input.
#include "game/puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game_fixtures.h"

namespace pelundario {
namespace {

using testing::boardPicture;
using testing::fullPicture;
using testing::loadBoard;
using testing::PuzzleRig;

TEST(PuzzleFrameTest, PauseLetsTheFrameRunOnAndALaterEndWins) {
  struct Case {
    const char* name;
    GameMode mode;
    bool pause, clockEnds, topOut;
    GameState expected;
  };
  const Case cases[] = {
      {"PauseAlone", GameMode::Endless, true, false, false, GameState::Paused},
      {"TopOutOverPause", GameMode::Endless, true, false, true, GameState::GameOver},
      {"FinishOverPause", GameMode::TwoMinutes, true, true, false, GameState::Finish},
      {"TopOutOverFinish", GameMode::TwoMinutes, false, true, true, GameState::GameOver},
      {"NothingEnds", GameMode::TwoMinutes, false, false, false, GameState::Playing},
  };
  for (const Case& c : cases) {
    PuzzleRig rig(c.mode);
    rig.puzzle.resetGame();
    if (c.clockEnds) {
      rig.edit([&](MatchVariables& v) {
        v.clockSeconds = 1;
        v.frameInSecond = 59;
      });
    }
    if (c.topOut) rig.field().setCell(3, 1, 2);
    rig.playFrame(0, c.pause ? ButtonPause : 0);
    EXPECT_EQ(rig.flow.gameState, c.expected) << c.name;
    // The frame went on after the pause: the spawn countdown and the clock moved.
    EXPECT_EQ(rig.vars().phaseTimer, 59) << c.name;
    EXPECT_EQ(rig.vars().pairPhase, c.topOut ? PairPhase::Halted : PairPhase::SpawnWait);
  }
}

TEST(PuzzleFrameTest, HeldPauseKeyPausesOnce) {
  PuzzleRig rig;
  rig.puzzle.resetGame();
  rig.playFrame(0, ButtonPause);
  ASSERT_EQ(rig.flow.gameState, GameState::Paused);
  rig.flow.setGameState(GameState::Playing);
  rig.playFrame(0, ButtonPause);
  EXPECT_EQ(rig.flow.gameState, GameState::Playing);
}

// Direction bits or buttons held for a run of play frames.
struct Hold {
  int firstFrame, lastFrame;
  int directionMask;
  int32_t buttons;
};
constexpr int Left = MaskLeft, Down = MaskDown;

TEST(PuzzleGameTest, ScriptedGameEndsWithTheScoreAndBoardWorkedOutByHand) {
  PuzzleRig rig;  // a fresh program: the generator is in its starting state
  rig.puzzle.resetScore();
  rig.puzzle.resetGame();
  // Pairs dealt with 4 kinds (pivot, satellite): (3, 1), (2, 1), (3, 3),
  // (3, 1), then (2, 2). Each spawns at (3, 1) with its satellite above.
  //
  // Pair 1 spawns on frame 61. X on 61 and 63 turns it twice (satellite
  // below), Left on 64, 66 and 68 takes it to column 0, and Down from 69
  // drops it. fallAccumulator is 8 after the eight free frames at speed 1;
  // each Down frame adds 31, so the seven rows down to row 8 are gained on
  // frames 72, 76, 80, 84, 88, 91 and 95 (remainder 5). Blocked from 96, it
  // locks on frame 115: 3 at (0, 8), 1 at (0, 9). 7 soft-drop points.
  // Settle ends on 116, the check on 127 finds nothing (speed 1.102) and
  // pair 2 spawns on 148.
  //
  // Pair 2 gets the same turns and two Left presses from frame 155 and
  // Down from 161: 2 at (1, 8), 1 at (1, 9), 7 points. With 19.3 units on
  // frame 160 and 31.102 per Down frame, its seventh row comes on 187; it
  // locks on 207 and pair 3 spawns on 240 (speed 1.204).
  //
  // Pair 3 turns once (X on 245, satellite right) and drops from 246 onto
  // the floor: 3 at (3, 9) and (4, 9), 8 points; locks on 295, spawns
  // pair 4 on 328 (speed 1.306). Row 9 is now 1 1 . 3 3.
  //
  // Pair 4 steps left once (frame 333) and drops from 334: 3 at (2, 9), 1 at
  // (2, 8), 8 points, locking on 384. Its 3 completes 3 3 3 on row 9:
  // chain step 1 eats 3 pieces for 3 x 10 = 30. The 1 above falls into
  // 1 1 1: step 2 eats 3 pieces for 3 x 4 x 10 = 120. The 3 and 2 of
  // row 8 drop to row 9 and the chain ends (speed 1.408). Settle 1 + check
  // 11 + clear 21 + settle 2 + check 11 + clear 21 + settle 2 + check 11 +
  // spawn 21 frames: pair 5 spawns on 384 + 101 = 485.
  const Hold script[] = {
      {61, 61, 0, ButtonSecond},   {63, 63, 0, ButtonSecond},   {64, 64, Left, 0},
      {66, 66, Left, 0},           {68, 68, Left, 0},           {69, 120, Down, 0},  // pair 1
      {155, 155, 0, ButtonSecond}, {157, 157, 0, ButtonSecond}, {158, 158, Left, 0},
      {160, 160, Left, 0},         {161, 220, Down, 0},  // pair 2
      {245, 245, 0, ButtonSecond}, {246, 305, Down, 0},  // pair 3
      {333, 333, Left, 0},         {334, 393, Down, 0},  // pair 4
  };
  struct Checkpoint {
    int frame;
    PairPhase phase;
  };
  const Checkpoint checkpoints[] = {
      {60, PairPhase::SpawnWait}, {61, PairPhase::Control},    {114, PairPhase::Control},
      {115, PairPhase::Settle},   {147, PairPhase::SpawnWait}, {148, PairPhase::Control},
      {206, PairPhase::Control},  {207, PairPhase::Settle},    {240, PairPhase::Control},
      {295, PairPhase::Settle},   {328, PairPhase::Control},   {383, PairPhase::Control},
      {384, PairPhase::Settle},   {484, PairPhase::SpawnWait}, {485, PairPhase::Control},
  };
  constexpr int LastFrame = 490;
  size_t next = 0;
  for (int frame = 1; frame <= LastFrame; ++frame) {
    int mask = 0;
    int32_t buttons = 0;
    for (const Hold& h : script) {
      if (frame < h.firstFrame || frame > h.lastFrame) continue;
      mask |= h.directionMask;
      buttons |= h.buttons;
    }
    rig.playFrame(mask, buttons);
    ASSERT_EQ(rig.flow.gameState, GameState::Playing) << frame;
    if (next < std::size(checkpoints) && checkpoints[next].frame == frame) {
      EXPECT_EQ(rig.vars().pairPhase, checkpoints[next].phase) << "frame " << frame;
      ++next;
    }
  }

  EXPECT_EQ(rig.vars().score, 7 + 7 + 8 + 8 + 30 + 120);
  EXPECT_EQ(rig.vars().eatCount, 6);
  EXPECT_EQ(boardPicture(rig.field()), fullPicture({"32......"}));
  EXPECT_DOUBLE_EQ(rig.vars().fallSpeed, 1.0 + 4 * 0.102);
  EXPECT_EQ(rig.vars().clockSeconds, 8);  // 490 frames: 8 whole seconds
  EXPECT_EQ(rig.vars().stomachFill, 6);
  EXPECT_EQ(rig.vars().pivotKind, 2);
  EXPECT_EQ(rig.vars().satelliteKind, 2);
  EXPECT_EQ(rig.vars().pivotRow, 1);
  // Effects in order: per pair 4 (two turns) ... 2 (settled); the chain's 6 6.
  const std::vector<int> expectedSounds = {
      4, 4, 0, 0, 0, 2,  // pair 1
      4, 4, 0, 0, 2,     // pair 2
      4, 2,              // pair 3
      0, 2, 6, 2, 6, 2,  // pair 4 and its chain
  };
  EXPECT_EQ(rig.sound.events, expectedSounds);
}

// A search or a rollback steps copies: a copy must be a game of its own that
// leaves the original untouched, and the same input must give the same game.
TEST(PuzzleCopyTest, ACopyStepsApartAndTheSameInputGivesTheSameGame) {
  PuzzleRig rig;
  rig.puzzle.resetGame();
  for (int frame = 0; frame < 70; ++frame) rig.playFrame();  // the first pair is under control
  const Puzzle before = rig.puzzle;
  Puzzle copy = rig.puzzle;
  FrameInput held;
  held.direction = DirectionCode::Down;
  held.previousDirection = DirectionCode::Down;
  std::vector<int> sounds;
  for (int frame = 0; frame < 400; ++frame) {
    const PlayEvents events = copy.step(held, false);
    for (int i = 0; i < events.soundCount; ++i) sounds.push_back(events.sounds[i]);
  }
  EXPECT_NE(copy.match().vars().score, before.match().vars().score);
  EXPECT_NE(boardPicture(copy.playfield()), boardPicture(before.playfield()));
  EXPECT_EQ(rig.vars().pivotRow, before.match().vars().pivotRow);
  EXPECT_EQ(rig.vars().phaseTimer, before.match().vars().phaseTimer);
  EXPECT_EQ(rig.puzzle.generator().state, before.generator().state);
  EXPECT_EQ(boardPicture(rig.field()), boardPicture(before.playfield()));
  EXPECT_TRUE(std::find(sounds.begin(), sounds.end(), 2) != sounds.end());  // pairs settled

  Puzzle again = before;
  for (int frame = 0; frame < 400; ++frame) again.step(held, false);
  EXPECT_EQ(again.match().vars().score, copy.match().vars().score);
  EXPECT_EQ(again.generator().state, copy.generator().state);
  EXPECT_EQ(boardPicture(again.playfield()), boardPicture(copy.playfield()));
}

}  // namespace
}  // namespace pelundario
