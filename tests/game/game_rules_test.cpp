// The clock of each mode, the level steps, the per-piece score and the stomach.
#include "game/game_rules.h"

#include <gtest/gtest.h>

#include "game/playfield.h"
#include "game_fixtures.h"

namespace pelundario {
namespace {

using testing::FakeSound;
using testing::loadBoard;

struct RulesRig {
  explicit RulesRig(GameMode mode) {
    flow.selectedMode = static_cast<int32_t>(mode);
    flow.gameState = GameState::Playing;
    edit([&](MatchVariables& v) { v.mode = mode; });
  }
  // A clock tick whose end of the game is written to the flow, as the play
  // screen writes it.
  void tick() {
    if (rules.tickClock()) flow.setGameState(GameState::Finish);
  }
  const MatchVariables& vars() const { return match.vars(); }
  template <class Change>
  void edit(Change change) {
    testing::editMatch(match, change);
  }
  GameFlow flow;
  FakeSound sound;
  Match match;
  GameRules rules{sound, match};
};

// Points are pieces x multiplier x chain x chain x 10: three pieces at chain 3 give 3 x 1 x 9 x 10
// = 270.
TEST(GameRulesTest, PieceScoreIsMultiplierTimesChainSquaredTimesTen) {
  struct Case {
    int multiplier, chain, pieces, points;
  };
  const Case cases[] = {{1, 1, 3, 30}, {1, 3, 3, 270}, {2, 2, 3, 240}, {32, 4, 1, 5120}};
  for (const Case& c : cases) {
    RulesRig rig(GameMode::Endless);
    rig.edit([&](MatchVariables& v) {
      v.score = 7;
      v.scoreMultiplier = c.multiplier;
      v.chainCount = c.chain;
    });
    for (int i = 0; i < c.pieces; ++i) rig.rules.eatPiece();
    EXPECT_EQ(rig.vars().score, 7 + c.points) << c.multiplier << " x " << c.chain;
    EXPECT_EQ(rig.vars().eatCount, c.pieces);
  }
}

// The field reports the four pieces; the rules eat them in order before the
// line's own sound.
TEST(GameRulesTest, StomachFillsOnThePieceBeyondTheThresholdDuringAClear) {
  testing::PuzzleRig rig;
  rig.edit([](MatchVariables& v) {
    v.eatCount = 48;
    v.stomachFill = 48;
    v.pairPhase = PairPhase::CheckWait;
    v.phaseTimer = 0;
  });
  loadBoard(rig.field(), {"3333...."});
  rig.pair().stepPairPhase();
  ASSERT_EQ(rig.vars().pairPhase, PairPhase::ClearWait);
  EXPECT_EQ(rig.vars().eatCount, 52);
  EXPECT_EQ(rig.vars().stomachThreshold, 150);
  EXPECT_EQ(rig.vars().stomachIncrement, 100);
  EXPECT_EQ(rig.vars().stomachFill, 1);  // the fourth piece, after the emptying
  EXPECT_DOUBLE_EQ(rig.vars().fallSpeed, 0.5);
  EXPECT_EQ(rig.vars().score, 40);
  EXPECT_EQ(rig.sound.events, (std::vector<int>{1, 6}));
}

TEST(GameRulesTest, StomachThresholdGrowsByFiftyMoreEachTime) {
  RulesRig rig(GameMode::Endless);
  std::vector<int> fullAt;
  for (int piece = 1; piece <= 1051; ++piece) {
    // eatPiece() adds a sound event here only when the stomach empties, so a longer list marks the
    // piece that did it.
    const size_t before = rig.sound.events.size();
    rig.rules.eatPiece();
    if (rig.sound.events.size() != before) fullAt.push_back(piece);
  }
  // Each number is one past a threshold: 50, 50 + 100 = 150, 150 + 150 = 300, and so on up to 750
  // + 300 = 1050.
  EXPECT_EQ(fullAt, (std::vector<int>{51, 151, 301, 501, 751, 1051}));
  EXPECT_EQ(rig.vars().stomachIncrement, 350);
  EXPECT_EQ(rig.vars().stomachFill, 0);
}

TEST(GameRulesTest, ClockTicksOnEverySixtiethFrame) {
  RulesRig rig(GameMode::Endless);
  for (int frame = 1; frame <= 59; ++frame) rig.tick();
  EXPECT_EQ(rig.vars().clockSeconds, 0);
  EXPECT_EQ(rig.vars().frameInSecond, 59);
  rig.tick();
  EXPECT_EQ(rig.vars().clockSeconds, 1);
  EXPECT_EQ(rig.vars().frameInSecond, 0);
}

TEST(GameRulesTest, TwoMinutesFinishesOnThe7200thPlayFrame) {
  RulesRig rig(GameMode::TwoMinutes);
  rig.edit([&](MatchVariables& v) { v.clockSeconds = 120; });
  for (int frame = 1; frame < 7200; ++frame) {
    rig.tick();
    ASSERT_EQ(rig.flow.gameState, GameState::Playing) << frame;
  }
  EXPECT_EQ(rig.vars().clockSeconds, 1);
  rig.tick();
  EXPECT_EQ(rig.vars().clockSeconds, 0);
  EXPECT_EQ(rig.flow.gameState, GameState::Finish);
}

TEST(GameRulesTest, ScoreAttackFinishesAtTheFirstTickWithEnoughPoints) {
  RulesRig rig(GameMode::ScoreAttack);
  rig.edit([&](MatchVariables& v) { v.score = 4999; });
  for (int frame = 0; frame < 60; ++frame) rig.tick();
  EXPECT_EQ(rig.vars().clockSeconds, 1);
  EXPECT_EQ(rig.flow.gameState, GameState::Playing);
  // Reaching the target in mid-second counts that second too.
  for (int frame = 0; frame < 30; ++frame) rig.tick();
  rig.edit([&](MatchVariables& v) { v.score = 5000; });
  for (int frame = 0; frame < 29; ++frame) rig.tick();
  EXPECT_EQ(rig.flow.gameState, GameState::Playing);
  rig.tick();
  EXPECT_EQ(rig.vars().clockSeconds, 2);
  EXPECT_EQ(rig.flow.gameState, GameState::Finish);
}

TEST(GameRulesTest, EndlessLevelStepsAtTheirSeconds) {
  struct Case {
    int second;
    bool step;
    double speedFactor;
    int kinds, multiplier;
  };
  const Case cases[] = {
      {179, false, 1.0, 4, 1},  {180, true, 0.5, 5, 2},   {181, false, 1.0, 4, 1},
      {600, true, 0.2, 6, 4},   {1200, true, 0.2, 4, 8},  {2400, true, 0.2, 4, 16},
      {3600, true, 0.2, 4, 32}, {4800, false, 1.0, 4, 1},
  };
  for (const Case& c : cases) {
    RulesRig rig(GameMode::Endless);
    rig.edit([&](MatchVariables& v) {
      v.clockSeconds = c.second - 1;
      v.frameInSecond = 59;
      v.fallSpeed = 10.0;
      v.kindCount = 4;
    });
    rig.tick();
    EXPECT_EQ(rig.vars().clockSeconds, c.second);
    EXPECT_EQ(rig.sound.events, c.step ? std::vector<int>{8} : std::vector<int>{}) << c.second;
    EXPECT_DOUBLE_EQ(rig.vars().fallSpeed, 10.0 * c.speedFactor) << c.second;
    EXPECT_EQ(rig.vars().kindCount, c.kinds) << c.second;
    EXPECT_EQ(rig.vars().scoreMultiplier, c.multiplier) << c.second;
    EXPECT_EQ(rig.flow.gameState, GameState::Playing);
  }
}

}  // namespace
}  // namespace pelundario

namespace pelundario {
namespace {

// Level N starts where an endless game stands once the clock has taken its
// first N - 1 steps: the same kinds, multiplier and (bit for bit) fall
// speed, the clock on the last step taken, and no step sound of its own.
TEST(StartLevelTest, EachLevelStartsAsAGameAfterItsSteps) {
  constexpr int StepSeconds[] = {180, 600, 1200, 2400, 3600};  // s
  for (int level = 1; level <= GameRules::levelCount(); ++level) {
    SCOPED_TRACE(level);
    testing::PuzzleRig started(GameMode::Endless);
    started.puzzle.resetGame(GameMode::Endless, level);

    testing::PuzzleRig played(GameMode::Endless);
    played.puzzle.resetGame(GameMode::Endless);
    for (int step = 0; step < level - 1; ++step) {
      played.edit([&](MatchVariables& v) {
        v.clockSeconds = StepSeconds[step] - 1;
        v.frameInSecond = 59;
      });
      played.rules().tickClock();
    }
    const MatchVariables& a = started.vars();
    const MatchVariables& b = played.vars();
    EXPECT_EQ(a.clockSeconds, b.clockSeconds);
    EXPECT_EQ(a.kindCount, b.kindCount);
    EXPECT_EQ(a.scoreMultiplier, b.scoreMultiplier);
    EXPECT_EQ(a.fallSpeed, b.fallSpeed);
    EXPECT_EQ(a.frameInSecond, 0);
    EXPECT_TRUE(started.sound.events.empty());
    EXPECT_EQ(played.sound.events.size(), static_cast<size_t>(level - 1));
  }
  // The example of the level row: level 3 is 6 kinds at x4 from 600 s.
  testing::PuzzleRig third(GameMode::Endless);
  third.puzzle.resetGame(GameMode::Endless, 3);
  EXPECT_EQ(third.vars().kindCount, 6);
  EXPECT_EQ(third.vars().scoreMultiplier, 4);
  EXPECT_EQ(third.vars().clockSeconds, 600);
}

// The next step comes at its own clock value, and the timed modes have no
// levels to start at.
TEST(StartLevelTest, LaterStepsKeepTheirTimesAndTimedModesIgnoreTheLevel) {
  testing::PuzzleRig third(GameMode::Endless);
  third.puzzle.resetGame(GameMode::Endless, 3);
  third.edit([](MatchVariables& v) {
    v.clockSeconds = 1199;
    v.frameInSecond = 59;
  });
  third.rules().tickClock();
  EXPECT_EQ(third.vars().scoreMultiplier, 8);
  EXPECT_EQ(third.sound.events, (std::vector<int>{8}));

  for (GameMode mode : {GameMode::TwoMinutes, GameMode::ScoreAttack}) {
    testing::PuzzleRig a(mode), b(mode);
    a.puzzle.resetGame(mode, 5);
    b.puzzle.resetGame(mode);
    EXPECT_EQ(a.vars().clockSeconds, b.vars().clockSeconds);
    EXPECT_EQ(a.vars().kindCount, b.vars().kindCount);
    EXPECT_EQ(a.vars().fallSpeed, b.vars().fallSpeed);
  }
}

}  // namespace
}  // namespace pelundario
