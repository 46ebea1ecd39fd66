// The pair's dealing, spawning, moves, turns, fall and lock, and the phase
// machine with its chain, speed and top-out rules.
#include "game/falling_pair.h"

#include <gtest/gtest.h>

#include "game/piece_generator.h"
#include "game_fixtures.h"

namespace pelundario {
namespace {

using testing::boardPicture;
using testing::fullPicture;
using testing::loadBoard;
using testing::PuzzleRig;

TEST(PieceGeneratorTest, StartsFromStateOne) {
  PieceGenerator generator;
  // 1 x 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
  EXPECT_EQ(generator.nextValue(), 41);
  EXPECT_EQ(generator.state, 2745024u);
  // The multiplication must wrap modulo 2^32 and keep only bits 16..30.
  generator.state = 0xFFFFFFFFu;
  // 0xFFFFFFFF is -1 modulo 2^32, so the new state is 2531011 - 214013 = 2316998 and the value is
  // 2316998 >> 16 = 35. The u suffixes make the expected product wrap too.
  EXPECT_EQ(generator.nextValue(),
            static_cast<int>(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFF));
}

// A reset deals two pairs, each deal moving the preview into the pair and drawing a new preview. A
// kind is the drawn value modulo the kind count, plus 1: 41, 18467, 6334 and 26500 modulo 4 give
// 2, 4, 3 and 1.
TEST(FallingPairTest, FirstResetDealsTwoFourThreeOneAndTheSpawnPlaysThreeOne) {
  PuzzleRig rig;
  rig.puzzle.resetGame();
  // The first pair dealt (2, 4) is never played; the preview holds the second.
  EXPECT_EQ(rig.vars().pivotKind, 2);
  EXPECT_EQ(rig.vars().satelliteKind, 4);
  EXPECT_EQ(rig.vars().nextPivotKind, 3);
  EXPECT_EQ(rig.vars().nextSatelliteKind, 1);
  // The reset leaves phaseTimer at 60 and the wait ends on the call that finds it at zero, so 60
  // calls only count down and the next one spawns.
  for (int frame = 1; frame <= 60; ++frame) {
    rig.pair().stepPairPhase();
    ASSERT_EQ(rig.vars().pairPhase, PairPhase::SpawnWait) << frame;
  }
  rig.pair().stepPairPhase();  // the 61st frame
  const MatchVariables& p = rig.vars();
  EXPECT_EQ(p.pairPhase, PairPhase::Control);
  EXPECT_EQ(p.pivotColumn, 3);
  EXPECT_EQ(p.pivotRow, 1);
  EXPECT_EQ(p.rotation, 0);
  EXPECT_EQ(p.satelliteColumn(), 3);
  EXPECT_EQ(p.satelliteRow(), 0);
  EXPECT_EQ(p.pivotKind, 3);
  EXPECT_EQ(p.satelliteKind, 1);
  // The spawn deals once more: the preview (3, 1) has become the pair, and 19169 and 15724 modulo
  // 4, plus 1, give the new preview.
  EXPECT_EQ(p.nextPivotKind, 2);
  EXPECT_EQ(p.nextSatelliteKind, 1);
}

TEST(FallingPairTest, NextGameContinuesTheDealWithItsOwnKindCount) {
  PuzzleRig rig;
  rig.puzzle.resetGame();  // draws 41, 18467, 6334, 26500
  // The generator carries on from the first game's state, and the new kind count of 3 already
  // applies to these draws: 19169 gives 2 + 1 = 3, where a count of 4 would give 2.
  rig.puzzle.resetGame(GameMode::TwoMinutes);
  // The old preview (3, 1) moves in and out again; then 19169, 15724,
  // 11478 and 29358 modulo 3 give 3, 2, 1, 1.
  EXPECT_EQ(rig.vars().pivotKind, 3);
  EXPECT_EQ(rig.vars().satelliteKind, 2);
  EXPECT_EQ(rig.vars().nextPivotKind, 1);
  EXPECT_EQ(rig.vars().nextSatelliteKind, 1);
}

TEST(FallingPairTest, ResetGivesEachModeItsStartingValues) {
  struct Case {
    GameMode mode;
    int clock, kinds;
  };
  const Case cases[] = {
      {GameMode::Endless, 0, 4}, {GameMode::TwoMinutes, 120, 3}, {GameMode::ScoreAttack, 0, 4}};
  for (const Case& c : cases) {
    PuzzleRig rig(c.mode);
    // Apart from the score, which must survive, each value set here differs from what the reset
    // has to leave, so a field the reset skips fails its check below.
    rig.edit([](MatchVariables& r) {
      r.score = 77;
      r.eatCount = 9;
      r.clockSeconds = 33;
      r.frameInSecond = 12;
      r.kindCount = 6;
      r.scoreMultiplier = 8;
      r.fallSpeed = 3.5;
      r.speedStep = 1.0;
      r.speedCap = 2.0;
      r.stomachThreshold = 300;
      r.stomachIncrement = 150;
      r.stomachFill = 40;
      r.pairPhase = PairPhase::Halted;
      r.phaseTimer = 3;
      r.rotation = 2;
      r.fallAccumulator = 50.0;
    });
    // The reference is taken before the reset and read after it, so the checks rely on vars()
    // giving access to the puzzle's live variables, not to a copy.
    const MatchVariables& r = rig.vars();
    rig.puzzle.resetGame();
    EXPECT_EQ(boardPicture(rig.field()), fullPicture({}));
    EXPECT_EQ(r.score, 77);  // the score is reset when the game starts, not here
    EXPECT_EQ(r.eatCount, 0);
    EXPECT_EQ(r.clockSeconds, c.clock);
    EXPECT_EQ(r.frameInSecond, 0);
    EXPECT_EQ(r.kindCount, c.kinds);
    EXPECT_EQ(r.scoreMultiplier, 1);
    EXPECT_EQ(r.fallSpeed, 1.0);
    EXPECT_EQ(r.speedStep, 0.102);
    EXPECT_EQ(r.speedCap, 25.0);
    EXPECT_EQ(r.stomachThreshold, 50);
    EXPECT_EQ(r.stomachIncrement, 50);
    EXPECT_EQ(r.stomachFill, 0);
    EXPECT_EQ(rig.vars().pairPhase, PairPhase::SpawnWait);
    EXPECT_EQ(rig.vars().phaseTimer, 60);
    EXPECT_EQ(rig.vars().rotation, 0);
    EXPECT_EQ(rig.vars().fallAccumulator, 0.0);
    rig.puzzle.resetScore();
    EXPECT_EQ(r.score, 0);
  }
}

// One frame's move and turn from a given input change.
struct ControlCase {
  const char* name;
  std::vector<const char*> board;
  // The pivot's cell, and the rotation that places the satellite: 0 above the pivot, 1 to its
  // right, 2 below, 3 to its left. That is why a sideways pair stops at column 6 or 1, and a turn
  // to 2 on row 9 has to lift the pivot.
  int column, row, rotation;
  DirectionCode previousDirection, direction;
  // The turn looks at the whole button value, not at single bits. A change from 0 to 12 matches no
  // turning button, so the rotation stays although the lock count clears; a change from 12 to 8
  // counts as a new 8 and turns the pair.
  int32_t previousButtons, buttons;
  bool channel2Playing;
  int expectColumn, expectRow, expectRotation;
  bool swapped;
  std::vector<int> sounds;  // 0 is the sideways-move sound
  int lockAfter;            // lockCounter, 5 before the frame
};

using D = DirectionCode;
// A board lists the bottom rows of the field, its last string being row 9, so six strings start at
// row 4. The block is level with the satellite of an upright pair whose pivot is at (3, 5).
const std::vector<const char*> BlockAt4Row4 = {"....1...", "........", "........",
                                               "........", "........", "........"};
// Columns 2 and 4 are filled from row 4 to row 9, so a pair standing in column 3 has no room on
// either side. A turn there exchanges the two kinds and leaves the rotation and the lock count
// alone.
const std::vector<const char*> OneWideShaft = {"..1.1...", "..1.1...", "..1.1...",
                                               "..1.1...", "..1.1...", "..1.1..."};

// clang-format off
const ControlCase ControlCases[] = {
//  name                                           board          col row rot  previous  direction  prevBtn btn  ch2    -> col row rot swapped sounds lock
    {"LeftAtColumnZero",                            {},            0, 5, 0,  D::None,  D::Left,    0,   0,  false, 0, 5, 0, false, {},  5},
    {"RightAtColumnSeven",                          {},            7, 5, 0,  D::None,  D::Right,   0,   0,  false, 7, 5, 0, false, {},  5},
    {"RightOnHorizontalStopsAtSix",                 {},            6, 5, 1,  D::None,  D::Right,   0,   0,  false, 6, 5, 1, false, {},  5},
    {"LeftOnHorizontalStopsAtOne",                  {},            1, 5, 3,  D::None,  D::Left,    0,   0,  false, 1, 5, 3, false, {},  5},
    {"RightIntoFreeCells",                          {},            3, 5, 0,  D::None,  D::Right,   0,   0,  false, 4, 5, 0, false, {0}, 5},
    {"LeftStraightFromRight",                       {},            3, 5, 0,  D::Right, D::Left,    0,   0,  false, 2, 5, 0, false, {0}, 5},
    {"RightBlockedBesideTheSatellite",              BlockAt4Row4,  3, 5, 0,  D::None,  D::Right,   0,   0,  false, 3, 5, 0, false, {},  5},
    {"HeldRightDoesNotRepeat",                      {},            3, 5, 0,  D::Right, D::Right,   0,   0,  false, 3, 5, 0, false, {},  5},
    {"DownIsNoMove",                                {},            3, 5, 0,  D::None,  D::Down,    0,   0,  false, 3, 5, 0, false, {},  5},
    {"UpIsNoMove",                                  {},            3, 5, 0,  D::Left,  D::Up,      0,   0,  false, 3, 5, 0, false, {},  5},
    {"ButtonEightTurnsClockwise",                   {},            3, 5, 0,  D::None,  D::None,    0,   8,  false, 3, 5, 1, false, {4}, 0},
    {"ButtonTwoTurnsClockwise",                     {},            3, 5, 3,  D::None,  D::None,    0,   2,  false, 3, 5, 0, false, {4}, 0},
    {"ButtonFourTurnsCounterClockwise",             {},            3, 5, 0,  D::None,  D::None,    0,   4,  false, 3, 5, 3, false, {4}, 0},
    {"KickAtColumnSeven",                           {},            7, 5, 0,  D::None,  D::None,    0,   8,  false, 6, 5, 1, false, {3}, 0},
    {"LiftAtRowNine",                               {},            3, 9, 1,  D::None,  D::None,    0,   8,  false, 3, 8, 2, false, {3}, 0},
    {"SwapInAOneWideShaft",                         OneWideShaft,  3, 9, 0,  D::None,  D::None,    0,   8,  false, 3, 9, 0, true,  {9}, 5},
    {"SwapSoundsWhileChannelTwoPlays",              OneWideShaft,  3, 9, 0,  D::None,  D::None,    0,   4,  true,  3, 9, 0, true,  {9}, 5},
    {"TurnSilentWhileChannelTwoPlays",              {},            3, 5, 0,  D::None,  D::None,    0,   8,  true,  3, 5, 1, false, {},  0},
    {"KickSilentWhileChannelTwoPlays",              {},            7, 5, 0,  D::None,  D::None,    0,   8,  true,  6, 5, 1, false, {},  0},
    {"OtherButtonValueKeepsRotationButClearsLock",  {},            3, 5, 2,  D::None,  D::None,    0,  12,  false, 3, 5, 2, false, {4}, 0},
    {"HeldButtonDoesNothing",                       {},            3, 5, 0,  D::None,  D::None,    8,   8,  false, 3, 5, 0, false, {},  5},
    {"ReleaseDoesNothing",                          {},            3, 5, 0,  D::None,  D::None,    8,   0,  false, 3, 5, 0, false, {},  5},
    {"LettingGoOfOneOfTwoButtonsTurns",             {},            3, 5, 0,  D::None,  D::None,   12,   8,  false, 3, 5, 1, false, {4}, 0},
};
// clang-format on

void PrintTo(const ControlCase& c, std::ostream* os) {
  *os << c.name;
}

class ControlTest : public ::testing::TestWithParam<ControlCase> {};

TEST_P(ControlTest, MoveAndTurnOfOneFrame) {
  const ControlCase& c = GetParam();
  PuzzleRig rig;
  loadBoard(rig.field(), c.board);
  rig.placePair(c.column, c.row, c.rotation, 1, 2);
  rig.edit([&](MatchVariables& v) { v.lockCounter = 5; });
  rig.input.previousDirection = c.previousDirection;
  rig.input.direction = c.direction;
  rig.input.previousButtons = c.previousButtons;
  rig.input.buttons = c.buttons;
  rig.sound.channel2Playing = c.channel2Playing;
  const std::string board = boardPicture(rig.field());

  rig.pair().movePair(rig.input);
  rig.pair().rotatePair(rig.input);

  const MatchVariables& p = rig.vars();
  EXPECT_EQ(p.pivotColumn, c.expectColumn);
  EXPECT_EQ(p.pivotRow, c.expectRow);
  EXPECT_EQ(p.rotation, c.expectRotation);
  EXPECT_EQ(p.pivotKind, c.swapped ? 2 : 1);
  EXPECT_EQ(p.satelliteKind, c.swapped ? 1 : 2);
  EXPECT_EQ(rig.sound.events, c.sounds);
  EXPECT_EQ(p.lockCounter, c.lockAfter);
  EXPECT_EQ(boardPicture(rig.field()), board);  // a controlled pair is never written
  // The test for an empty list comes first, as a silent case has no sounds[0]. The sideways move
  // is a text played on channel 4, so its channel and text are checked besides the event.
  if (!c.sounds.empty() && c.sounds[0] == 0) {
    EXPECT_EQ(rig.sound.textChannel, 4);
    EXPECT_EQ(rig.sound.lastText, "t120@0o6l48v13 i30cgx");
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, ControlTest, ::testing::ValuesIn(ControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FallingPairTest, MoveTurnAndFallActOnlyUnderControl) {
  PuzzleRig rig;
  rig.placePair(3, 5, 0);
  rig.edit([&](MatchVariables& v) { v.pairPhase = PairPhase::Settle; });
  rig.input.direction = D::Down;
  rig.input.buttons = 8;
  // One unit short of a row: even the plain gain of 1.0 a frame would reach 120 and drop the pair,
  // so an unchanged 119 shows that fallPair added nothing.
  rig.edit([&](MatchVariables& v) { v.fallAccumulator = 119.0; });
  rig.pair().movePair(rig.input);
  rig.pair().rotatePair(rig.input);
  rig.pair().fallPair(rig.input);
  EXPECT_EQ(rig.vars().rotation, 0);
  EXPECT_EQ(rig.vars().pivotRow, 5);
  EXPECT_EQ(rig.vars().fallAccumulator, 119.0);
  EXPECT_TRUE(rig.sound.events.empty());
}

TEST(FallingPairTest, FallGainsOneRowPer120UnitsAndSoftDropScoresEachRow) {
  struct Case {
    double startAccumulator;
    bool down;
    int frames;
    int rows;
    double accumulator;
    int score;
  };
  // Without Down a frame adds the speed of 1.0; with Down it adds 31 in all. Four soft frames make
  // 124, which is one row, one point and 4 units kept, and 100 + 31 = 131 leaves 11. The remainder
  // is carried on, not zeroed.
  const Case cases[] = {
      {0.0, false, 119, 0, 119.0, 0}, {0.0, false, 120, 1, 0.0, 0},
      {0.0, true, 3, 0, 93.0, 0},     {0.0, true, 4, 1, 4.0, 1},
      {0.0, true, 8, 2, 8.0, 2},      {100.0, true, 1, 1, 11.0, 1},  // carried from the last pair
      {119.5, false, 1, 1, 0.5, 0},
  };
  for (const Case& c : cases) {
    PuzzleRig rig;
    rig.placePair(3, 1, 0);
    rig.edit([&](MatchVariables& v) {
      v.fallAccumulator = c.startAccumulator;
      v.lockCounter = 7;
    });
    rig.input.direction = c.down ? D::Down : D::None;
    for (int frame = 0; frame < c.frames; ++frame) rig.pair().fallPair(rig.input);
    EXPECT_EQ(rig.vars().pivotRow, 1 + c.rows) << c.frames;
    EXPECT_DOUBLE_EQ(rig.vars().fallAccumulator, c.accumulator) << c.frames;
    EXPECT_EQ(rig.vars().score, c.score) << c.frames;
    // The count goes from 7 to 0 even in the 119-frame case, where no row is gained: having room
    // below is enough to clear it.
    EXPECT_EQ(rig.vars().lockCounter, 0);
  }
}

TEST(FallingPairTest, BlockedPairLocksOnTheTwentiethFrameUnlessATurnRestartsTheCount) {
  enum class Action { None, Turn, Move };
  struct Case {
    Action onFrame19;
    int lockFrame;
  };
  // The turn on frame 19 clears the count before fallPair runs, so that frame counts as 1 and the
  // twentieth is frame 19 + 19 = 38. A move leaves the count alone, so the pair still locks on
  // frame 20, one column over.
  const Case cases[] = {{Action::None, 20}, {Action::Turn, 38}, {Action::Move, 20}};
  for (const Case& c : cases) {
    PuzzleRig rig;
    rig.placePair(3, 9, 0, 5, 6);
    rig.edit([&](MatchVariables& v) { v.chainCount = 4; });
    int lockedOn = 0;
    for (int frame = 1; frame <= 60 && lockedOn == 0; ++frame) {
      rig.input.previousDirection = rig.input.direction;
      rig.input.previousButtons = rig.input.buttons;
      rig.input.direction = frame == 19 && c.onFrame19 == Action::Move ? D::Right : D::None;
      rig.input.buttons = frame == 19 && c.onFrame19 == Action::Turn ? 8 : 0;
      rig.pair().movePair(rig.input);
      rig.pair().rotatePair(rig.input);
      rig.pair().fallPair(rig.input);
      if (rig.vars().pairPhase == PairPhase::Settle) lockedOn = frame;
    }
    EXPECT_EQ(lockedOn, c.lockFrame);
    EXPECT_EQ(rig.vars().lockCounter, 0);
    EXPECT_EQ(rig.vars().chainCount, 1);
    const int column = rig.vars().pivotColumn;
    EXPECT_EQ(rig.field().cellAt(column, 9), 5);
    EXPECT_EQ(rig.field().cellAt(rig.pair().satelliteColumn(), rig.pair().satelliteRow()), 6);
  }
}

// Runs the phase machine alone and notes the call on which each phase began.
std::vector<std::pair<int, PairPhase>> runPhases(PuzzleRig& rig, int calls) {
  std::vector<std::pair<int, PairPhase>> changes;
  PairPhase last = rig.vars().pairPhase;
  for (int call = 1; call <= calls; ++call) {
    rig.pair().stepPairPhase();
    // The assignment inside the call both records the new phase and moves last on to it, so a
    // phase gives one entry however many calls it lasts. The phase at the start is not listed.
    if (rig.vars().pairPhase != last) changes.emplace_back(call, last = rig.vars().pairPhase);
  }
  return changes;
}

TEST(FallingPairTest, AfterALockTheFieldSettlesIsCheckedAndTheNextPairSpawns) {
  PuzzleRig rig;
  loadBoard(rig.field(), {"...1...."});
  rig.placePair(3, 8, 1, 2, 3);  // the satellite hangs over the empty (4, 9)
  // The pivot rests on the piece at (3, 9), which blocks the pair as a whole although the cell
  // under the satellite is free, so 20 frames lock it.
  for (int frame = 0; frame < 20; ++frame) rig.pair().fallPair(rig.input);
  ASSERT_EQ(rig.vars().pairPhase, PairPhase::Settle);
  const auto changes = runPhases(rig, 40);
  // Settle: one pass drops the satellite, the second moves nothing. Then
  // the countdowns from 10 and 20 end on their 11th and 21st calls.
  const std::vector<std::pair<int, PairPhase>> expected = {
      {2, PairPhase::CheckWait}, {13, PairPhase::SpawnWait}, {34, PairPhase::Control}};
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(boardPicture(rig.field()), fullPicture({"...2....", "...13..."}));
  EXPECT_EQ(rig.sound.events, std::vector<int>{2});
  EXPECT_DOUBLE_EQ(rig.vars().fallSpeed, 1.102);
}

TEST(FallingPairTest, ChainOfThreeStepsScoresOneFourNineAndSlowsOnce) {
  PuzzleRig rig;
  // The pair (4 under 2) lands on the two 4s of column 0: 4s down column 0,
  // then the 2 falls three rows beside the 2 2 of row 9, then the 5 5 of
  // row 8 fall beside the 5 of row 9.
  loadBoard(rig.field(), {"455.....", "4225...."});
  rig.placePair(0, 7, 0, 4, 2);
  for (int frame = 0; frame < 20; ++frame) rig.pair().fallPair(rig.input);
  ASSERT_EQ(rig.vars().pairPhase, PairPhase::Settle);
  std::vector<int> scoreAtStep;
  for (int call = 0; call < 200 && rig.vars().pairPhase != PairPhase::SpawnWait; ++call) {
    const size_t before = rig.sound.events.size();
    rig.pair().stepPairPhase();
    // A clear shows as a new last sound other than 2, so the score is taken right after the call
    // that added to it.
    if (rig.sound.events.size() > before && rig.sound.events.back() != 2) {
      scoreAtStep.push_back(rig.vars().score);
    }
  }
  // 3 pieces x 10 at chain 1, then x 4, then x 9.
  EXPECT_EQ(scoreAtStep, (std::vector<int>{30, 30 + 120, 30 + 120 + 270}));
  // Sound 2 comes once before the first clear and once after each clear, even the last one, which
  // leaves the field empty. The third clear sounds 5 where the first two sound 6.
  EXPECT_EQ(rig.sound.events, (std::vector<int>{2, 6, 2, 6, 2, 5, 2}));
  EXPECT_EQ(rig.vars().eatCount, 9);
  EXPECT_EQ(rig.vars().chainCount, 4);
  // The slowing factor comes before the speed step: 0.91 + 0.102 = 1.012, while the other order
  // would give 1.102 x 0.91 = 1.00282.
  EXPECT_DOUBLE_EQ(rig.vars().fallSpeed, 1.0 * 0.91 + 0.102);
  EXPECT_EQ(boardPicture(rig.field()), fullPicture({}));
}

TEST(FallingPairTest, SpeedStepIsCappedAtExactly25) {
  struct Case {
    double before, after;
  };
  // A speed of 24.95 + 0.102 = 25.052 is cut to 25.0, and one that starts at 30.0 is pulled down
  // to the cap too, so this step can also lower the speed.
  const Case cases[] = {{24.0, 24.102}, {24.95, 25.0}, {25.0, 25.0}, {30.0, 25.0}};
  for (const Case& c : cases) {
    PuzzleRig rig;
    rig.edit([&](MatchVariables& v) {
      // A check wait with its timer at zero does its check on the next call. The empty field
      // clears nothing, so that same call applies the speed step and starts the spawn wait of 20.
      v.pairPhase = PairPhase::CheckWait;
      v.phaseTimer = 0;
      v.fallSpeed = c.before;
    });
    rig.pair().stepPairPhase();
    ASSERT_EQ(rig.vars().pairPhase, PairPhase::SpawnWait);
    EXPECT_EQ(rig.vars().phaseTimer, 20);
    EXPECT_DOUBLE_EQ(rig.vars().fallSpeed, c.after) << c.before;
  }
  // The cap is only applied with the step: a later factor lowers the speed from there.
  PuzzleRig rig;
  rig.edit([&](MatchVariables& v) {
    v.fallSpeed = 25.0;
    v.eatCount = 50;
  });
  // With eatCount at 50, eatPiece applies a factor of 0.5, so 25.0 becomes 12.5.
  rig.rules().eatPiece();
  EXPECT_DOUBLE_EQ(rig.vars().fallSpeed, 12.5);
}

TEST(FallingPairTest, TopOutWhenTheSpawnCellIsTaken) {
  struct Case {
    const char* name;
    std::vector<const char*> board;
    bool topOut;
  };
  // Only the pivot's spawn cell (3, 1) decides. In the last case (3, 0), (2, 1), (4, 1) and (3, 2)
  // are taken, the first being the satellite's spawn cell, and there is still no top-out. A cell
  // holding 7 counts as taken just like a piece.
  const Case cases[] = {
      {"Piece", {"........", "...1...."}, true},
      {"Vanishing", {"........", "...7...."}, true},
      {"Neighbours", {"...2....", "..2.2...", "...2...."}, false},
  };
  for (const Case& c : cases) {
    PuzzleRig rig;
    std::vector<const char*> rows(c.board);
    while (rows.size() < 10) rows.push_back("........");
    // Pictures here start at row 0.
    rig.field().fillPlayfield(Empty);
    for (int row = 0; row < 10; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (rows[row][column] != '.') rig.field().setCell(column, row, rows[row][column] - '0');
      }
    }
    rig.edit([&](MatchVariables& v) { v.pairPhase = PairPhase::Settle; });
    EXPECT_EQ(rig.pair().checkTopOut(), c.topOut) << c.name;
    EXPECT_EQ(rig.vars().pairPhase, c.topOut ? PairPhase::Halted : PairPhase::Settle) << c.name;
  }
}

TEST(FallingPairTest, HaltedPhaseWaitsForAReset) {
  PuzzleRig rig;
  loadBoard(rig.field(), {"1.......", "........"});
  rig.edit([&](MatchVariables& v) { v.pairPhase = PairPhase::Halted; });
  runPhases(rig, 10);
  EXPECT_EQ(rig.vars().pairPhase, PairPhase::Halted);
  EXPECT_EQ(rig.field().cellAt(0, 8), 1);  // no gravity either
}

}  // namespace
}  // namespace pelundario
