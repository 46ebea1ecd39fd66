// How games end: the overflow against a pause in the same frame, what the
// end screens enter into the ranking, and the wait for the ending jingle.
#include <gtest/gtest.h>

#include <array>

#include "game/cell_code.h"
#include "game_dir.h"
#include "game_driver.h"

namespace pelundario::testing {
namespace {

constexpr int PlayLimit = 60 * 60 * 10;  // frames: ten minutes of play

// A column of pieces under the spawn cell that forms no line, with the pair
// put into the settle phase; with overflow, a piece above the spawn cell
// falls into it during this frame's settle step.
void prepareSettleOverflow(GameDriver& d, bool overflow) {
  ASSERT_TRUE(d.runUntil(
      [&] { return d.game().puzzle().match().vars().pairPhase == PairPhase::Control; }, 200));
  Playfield& field = d.game().puzzle().playfield();
  for (int row = 2; row < PlayfieldRows; ++row) field.setCell(3, row, row % 2 == 0 ? 1 : 2);
  if (overflow) field.setCell(3, 0, 3);
  d.edit([&](MatchVariables& v) { v.pairPhase = PairPhase::Settle; });
}

struct SettleCase {
  const char* name;
  bool pause;
  bool overflow;
  GameState expected;
};

class SettleFrame : public ::testing::TestWithParam<SettleCase> {
 protected:
  GameDir dir_;
};

TEST_P(SettleFrame, GameOverWinsOverAPauseInTheSameFrame) {
  const SettleCase& c = GetParam();
  GameDriver d;
  d.toTitle();
  d.choose(0);
  prepareSettleOverflow(d, c.overflow);
  d.hold(1, 0, c.pause ? ButtonPause : 0);
  EXPECT_EQ(d.state(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettleFrame,
    ::testing::Values(SettleCase{"PauseAndOverflow", true, true, GameState::GameOver},
                      SettleCase{"OverflowAlone", false, true, GameState::GameOver},
                      SettleCase{"PauseAlone", true, false, GameState::Paused}),
    [](const auto& info) { return std::string(info.param.name); });

struct EntryCase {
  const char* name;
  GameMode mode;
};

class OverflowEntry : public ::testing::TestWithParam<EntryCase> {
 protected:
  GameDir dir_;
};

// Only an Endless game enters its score when the field overflows; a timed
// game that overflows is no result. The score is raised first so that a
// wrong entry would show in any list.
TEST_P(OverflowEntry, OnlyEndlessEntersAnOverflowedGame) {
  const EntryCase& c = GetParam();
  GameDriver d;
  d.toTitle();
  d.choose(static_cast<int>(c.mode));
  d.hold(10, 0, 0);
  d.edit([&](MatchVariables& v) { v.score = 4321; });
  std::array<std::array<int32_t, RankingListSize>, RankingModeCount> before{};
  for (int m = 0; m < RankingModeCount; ++m) {
    before[m] = d.game().ranking().entries(static_cast<GameMode>(m));
  }
  ASSERT_TRUE(d.playToEnd(PlayLimit));
  ASSERT_EQ(d.state(), GameState::GameOver);
  d.hold(1, 0, 0);
  for (GameMode m : {GameMode::Endless, GameMode::TwoMinutes, GameMode::ScoreAttack}) {
    if (m == GameMode::Endless && c.mode == GameMode::Endless) {
      EXPECT_EQ(d.game().ranking().entries(m)[0], d.game().puzzle().match().vars().score);
    } else {
      EXPECT_EQ(d.game().ranking().entries(m), before[static_cast<int>(m)]) << static_cast<int>(m);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, OverflowEntry,
                         ::testing::Values(EntryCase{"Endless", GameMode::Endless},
                                           EntryCase{"TwoMinutes", GameMode::TwoMinutes},
                                           EntryCase{"ScoreAttack", GameMode::ScoreAttack}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EndScreens, DecideDuringTheJingleIsIgnoredAndAfterItReturnsToTheTitle) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.choose(0);
  ASSERT_TRUE(d.playToEnd(PlayLimit));
  d.hold(5, 0, 0);
  ASSERT_TRUE(d.game().audio().isChannelPlaying(0)) << "the jingle sounds on channel 0";
  d.press(ButtonDecide);
  EXPECT_EQ(d.state(), GameState::GameOver);
  // Pressed while it sounds and held past its end: no new press.
  d.hold(1, 0, ButtonDecide);
  for (int i = 0; i < 60 * 30 && d.game().audio().isChannelPlaying(0); ++i) {
    d.hold(1, 0, ButtonDecide);
  }
  ASSERT_FALSE(d.game().audio().isChannelPlaying(0));
  d.hold(5, 0, ButtonDecide);
  EXPECT_EQ(d.state(), GameState::GameOver);
  d.hold(1, 0, 0);
  d.hold(1, 0, ButtonDecide | ButtonSecond);
  EXPECT_EQ(d.state(), GameState::GameOver);
  d.hold(1, 0, 0);
  d.hold(1, 0, ButtonDecide);
  EXPECT_EQ(d.state(), GameState::Title);
}

}  // namespace
}  // namespace pelundario::testing
