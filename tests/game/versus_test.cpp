// The rules of a versus match: stones per line check, cancellation, the
// drop and its pattern, stones vanishing beside eaten pieces, the pairs both
// boards are dealt, pause, draws and the best of three.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/versus_match.h"
#include "game_fixtures.h"

namespace pelundario {
namespace {

using testing::boardPicture;
using testing::fullPicture;
using testing::loadBoard;

using Inputs = std::array<FrameInput, VersusPlayers>;

FrameInput pausePress() {
  FrameInput input;
  input.buttons = ButtonPause;
  return input;
}

// Steps with nothing held until the count-in is over.
void finishCountIn(VersusMatch& match) {
  for (int frame = 0; frame < CountInFrames && match.phase() == VersusPhase::CountIn; ++frame) {
    match.step({}, false);
  }
}

// A board's picture with stones as 'S', the rest as boardPicture gives it.
std::string stonePicture(const Playfield& field) {
  std::string picture = boardPicture(field);
  for (char& c : picture) {
    if (c == '0' + Stone) c = 'S';
  }
  return picture;
}

TEST(VersusStones, TableGrowsWithEatenAndMuchFasterWithTheChainStep) {
  struct Case {
    int eaten, step, stones;
  };
  const Case cases[] = {
      {0, 0, 0},  {2, 1, 0},  {3, 0, 0},   {3, 1, 1},   {4, 1, 2},
      {8, 1, 6},  {15, 1, 6}, {3, 2, 3},   {3, 3, 6},   {3, 4, 18},
      {3, 5, 48}, {3, 6, 72}, {3, 12, 72}, {9, 12, 92}, {6, 3, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stonesFor(c.eaten, c.step), c.stones) << c.eaten << " eaten at step " << c.step;
  }
  // A chain of three of the smallest lines sends a whole row; one of five
  // can bury a board's 72 visible cells.
  int chain = 0;
  for (int step = 1; step <= 5; ++step) {
    chain += stonesFor(3, step);
    if (step == 3) EXPECT_GE(chain, PlayfieldColumns);
  }
  EXPECT_GE(chain, PlayfieldColumns * (PlayfieldRows - 1));
  for (int step = 1; step <= StoneSteps; ++step) {
    for (int eaten = 3; eaten < 8; ++eaten) {
      EXPECT_LT(stonesFor(eaten, step), stonesFor(eaten + 1, step));
      if (step < StoneSteps) {
        EXPECT_GT(stonesFor(eaten, step + 1) - stonesFor(eaten, step),
                  stonesFor(eaten + 1, step) - stonesFor(eaten, step));
      }
    }
  }
}

TEST(VersusStones, WhatASideSendsCancelsItsOwnWaitingStonesFirst) {
  struct Case {
    int ownWaiting, sent, ownAfter, otherAfter;
  };
  const Case cases[] = {{0, 5, 0, 5}, {8, 5, 3, 0}, {5, 5, 0, 0}, {3, 10, 0, 7}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    for (int side = 0; side < VersusPlayers; ++side) {
      VersusMatch match;
      match.start(1);
      match.board(side).waitingStones = c.ownWaiting;
      match.sendStones(side, c.sent);
      EXPECT_EQ(match.board(side).waitingStones, c.ownAfter) << c.ownWaiting << " " << c.sent;
      EXPECT_EQ(match.board(1 - side).waitingStones, c.otherAfter);
      EXPECT_EQ(match.board(side).stonesSent, c.otherAfter);
    }
  }
}

TEST(VersusStones, DropsSpreadByTheFixedPatternAtMostThreeRowsAtOnce) {
  struct Case {
    const char* name;
    int waiting;
    std::vector<const char*> before, after;
    int left;
  };
  const Case cases[] = {
      {"ThreeStones", 3, {}, {"S...S..S"}, 0},
      {"OneRow", 8, {}, {"SSSSSSSS"}, 0},
      {"OnTopOfTheStack", 5, {"1.......", "12......"}, {"S.......", "1S......", "12.SS..S"}, 0},
      {"ThreeRowsAndTheRestWaits", 30, {}, {"SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}, 6},
  };
  for (const Case& c : cases) {
    VersusMatch match;
    match.start(1);
    Playfield& field = match.board(0).puzzle.playfield();
    loadBoard(field, c.before);
    match.board(0).waitingStones = c.waiting;
    match.dropStones(0);
    EXPECT_EQ(stonePicture(field), fullPicture(c.after)) << c.name;
    EXPECT_EQ(match.board(0).waitingStones, c.left) << c.name;
  }
  // The pattern goes on where the last drop stopped, and a full column loses its stone.
  Playfield field;
  loadBoard(field, {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1"});
  int32_t cursor = 0;
  EXPECT_EQ(field.dropStones(3, cursor), 2);
  EXPECT_EQ(cursor, 3);
  EXPECT_EQ(field.cellAt(4, 9), Stone);
  EXPECT_EQ(field.cellAt(7, 9), Stone);
  EXPECT_EQ(field.dropStones(1, cursor), 1);
  EXPECT_EQ(field.cellAt(3, 9), Stone);
}

TEST(VersusStones, StonesBesideOrBelowAnEatenPieceVanishWithIt) {
  Playfield field;
  // S marks stones: beside the line's ends, above and below it, and one on
  // each diagonal, which stays. The stone on top of a stone stays too.
  loadBoard(field, {"S.......", "SSS.....", "S111S...", "SSS.S...", ".S......"});
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      if (field.cellAt(column, row) == 'S' - '0') field.setCell(column, row, Stone);
    }
  }
  EXPECT_EQ(field.findMatches(), 3);  // only the pieces are eaten
  EXPECT_EQ(stonePicture(field),
            fullPicture({"S.......", "S77.....", "77777...", "S77.S...", ".S......"}));
}

TEST(VersusRounds, BothBoardsAreDealtTheSamePairsFromTheRoundsStart) {
  VersusMatch match;
  match.start(1234);
  finishCountIn(match);
  EXPECT_EQ(match.board(0).puzzle.generator().state, match.board(1).puzzle.generator().state);
  const MatchVariables& left = match.board(0).puzzle.match().vars();
  const MatchVariables& right = match.board(1).puzzle.match().vars();
  EXPECT_EQ(left.nextPivotKind, right.nextPivotKind);
  EXPECT_EQ(left.nextSatelliteKind, right.nextSatelliteKind);
  EXPECT_EQ(left.kindCount, 4);  // an Endless game from its start
  // Another seed, another deal; the same seed, the same deal.
  VersusMatch other;
  other.start(99);
  VersusMatch same;
  same.start(1234);
  EXPECT_NE(other.board(0).puzzle.generator().state, same.board(0).puzzle.generator().state);
  VersusMatch fresh;
  fresh.start(1234);
  EXPECT_EQ(fresh.board(0).puzzle.generator().state, same.board(1).puzzle.generator().state);
}

TEST(VersusRounds, EitherPauseKeyPausesBothBoardsAndEitherResumes) {
  VersusMatch match;
  match.start(5);
  finishCountIn(match);
  match.step({pausePress(), FrameInput{}}, false);
  ASSERT_TRUE(match.paused());
  const int timer = match.board(1).puzzle.match().vars().phaseTimer;
  for (int frame = 0; frame < 10; ++frame) match.step({}, false);
  EXPECT_EQ(match.board(1).puzzle.match().vars().phaseTimer, timer);
  const VersusEvents resumed = match.step({FrameInput{}, pausePress()}, false);
  EXPECT_TRUE(resumed.resumed);
  EXPECT_FALSE(match.paused());
  match.step({}, false);
  EXPECT_EQ(match.board(1).puzzle.match().vars().phaseTimer, timer - 1);
}

// Ends the round in play by filling the spawn cell of the given boards.
VersusEvents topOut(VersusMatch& match, bool left, bool right) {
  if (left) match.board(0).puzzle.playfield().setCell(SpawnColumn, SpawnRow, 1);
  if (right) match.board(1).puzzle.playfield().setCell(SpawnColumn, SpawnRow, 1);
  return match.step({}, false);
}

TEST(VersusRounds, ADrawIsReplayedAndTwoWinsEndTheMatch) {
  struct Case {
    const char* name;
    std::vector<std::pair<bool, bool>> topOuts;  // per round: left, right
    std::vector<RoundResult> results;
    int winner, rounds;
  };
  const Case cases[] = {
      {"TwoStraight",
       {{true, false}, {true, false}},
       {RoundResult::RightWins, RoundResult::RightWins},
       1,
       2},
      {"OneAllThenLeft",
       {{false, true}, {true, false}, {false, true}},
       {RoundResult::LeftWins, RoundResult::RightWins, RoundResult::LeftWins},
       0,
       3},
      {"DrawReplayed",
       {{true, true}, {false, true}, {true, true}, {false, true}},
       {RoundResult::Draw, RoundResult::LeftWins, RoundResult::Draw, RoundResult::LeftWins},
       0,
       4},
  };
  for (const Case& c : cases) {
    VersusMatch match;
    match.start(3);
    for (size_t round = 0; round < c.topOuts.size(); ++round) {
      finishCountIn(match);
      ASSERT_EQ(match.phase(), VersusPhase::Playing) << c.name;
      const VersusEvents events = topOut(match, c.topOuts[round].first, c.topOuts[round].second);
      EXPECT_EQ(events.roundEnded, c.results[round]) << c.name << " round " << round;
      const bool last = round + 1 == c.topOuts.size();
      EXPECT_EQ(events.matchEnded, last) << c.name;
      if (last) break;
      ASSERT_EQ(match.phase(), VersusPhase::RoundOver) << c.name;
      for (int frame = 0; frame < RoundOverFrames - 1; ++frame) match.step({}, false);
      EXPECT_EQ(match.phase(), VersusPhase::RoundOver);
      const VersusEvents next = match.step({}, false);
      EXPECT_TRUE(next.countInStarted);
      // The new round starts on empty boards.
      EXPECT_EQ(boardPicture(match.board(0).puzzle.playfield()), fullPicture({}));
    }
    EXPECT_EQ(match.phase(), VersusPhase::MatchOver) << c.name;
    EXPECT_EQ(match.winner(), c.winner) << c.name;
    EXPECT_EQ(match.round(), c.rounds) << c.name;
    EXPECT_EQ(match.board(c.winner).roundsWon, RoundsToWin) << c.name;
    // The match's end stands still whatever is pressed.
    for (int frame = 0; frame < 100; ++frame) match.step({pausePress(), pausePress()}, false);
    EXPECT_EQ(match.phase(), VersusPhase::MatchOver);
  }
}

// A lock that makes lines sends stones; they drop on the other board only
// when its own chain has ended.
TEST(VersusRounds, LinesSendStonesThatDropWhenTheReceiversChainEnds) {
  VersusMatch match;
  match.start(8);
  finishCountIn(match);
  Puzzle& left = match.board(0).puzzle;
  Puzzle& right = match.board(1).puzzle;
  // Left: three in a row waiting for their check; right: a check that finds nothing.
  loadBoard(left.playfield(), {"222....."});
  testing::editMatch(left.match(), [](MatchVariables& v) {
    v.pairPhase = PairPhase::CheckWait;
    v.phaseTimer = 0;
    v.chainCount = 1;
  });
  testing::editMatch(right.match(), [](MatchVariables& v) {
    v.pairPhase = PairPhase::CheckWait;
    v.phaseTimer = 5;
  });
  const VersusEvents sent = match.step({}, false);
  EXPECT_EQ(sent.boards[0].lines.eaten, 3);
  EXPECT_EQ(match.board(1).waitingStones, stonesFor(3, 1));
  EXPECT_EQ(boardPicture(right.playfield()), fullPicture({}));
  for (int frame = 0; frame < 5; ++frame) match.step({}, false);
  EXPECT_EQ(match.board(1).waitingStones, 0);
  EXPECT_EQ(stonePicture(right.playfield()), fullPicture({"S......."}));
}

}  // namespace
}  // namespace pelundario
