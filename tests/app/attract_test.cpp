// The attract mode: when a demo starts, what ends it, that the title comes
// back as it was, and that nothing of a demo reaches the player's games.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "app/screens/attract_mode.h"
#include "app/run/trace.h"
#include "game_dir.h"
#include "game_driver.h"

namespace pelundario::testing {
namespace {

struct IdleStretch {
  int frames;
  GameState state;
  int mask;
  int buttons;
};
struct IdleCase {
  const char* name;
  std::vector<IdleStretch> stretches;
  std::vector<int> dueFrames;  // 1-based over all stretches
};

class Idle : public ::testing::TestWithParam<IdleCase> {};

TEST_P(Idle, DueAfterHalfAMinuteOfTitleWithNothingHeld) {
  const IdleCase& c = GetParam();
  IdleRule rule;
  std::vector<int> due;
  int frame = 0;
  for (const IdleStretch& s : c.stretches) {
    FrameInput input;
    input.directionMask = s.mask;
    input.buttons = s.buttons;
    // A held value is no new edge: the rule must look at what is held.
    input.previousButtons = s.buttons;
    for (int i = 0; i < s.frames; ++i) {
      ++frame;
      if (rule.countFrame(s.state, input)) due.push_back(frame);
    }
  }
  EXPECT_EQ(due, c.dueFrames);
}

constexpr GameState Title = GameState::Title;
constexpr int Half = AttractIdleFrames;
INSTANTIATE_TEST_SUITE_P(
    Cases, Idle,
    ::testing::Values(
        IdleCase{"OnTheFrameThatCompletesIt", {{Half, Title, 0, 0}}, {Half}},
        IdleCase{"NotOneFrameEarlier", {{Half - 1, Title, 0, 0}}, {}},
        IdleCase{"AgainHalfAMinuteLater", {{2 * Half, Title, 0, 0}}, {Half, 2 * Half}},
        IdleCase{"AHeldDirectionStartsItAgain",
                 {{1000, Title, 0, 0}, {1, Title, MaskDown, 0}, {Half, Title, 0, 0}},
                 {1001 + Half}},
        IdleCase{"AButtonThatIsNoPressStartsItAgain",
                 {{1000, Title, 0, 0}, {5, Title, 0, 1}, {Half, Title, 0, 0}},
                 {1005 + Half}},
        IdleCase{"TheRankingScreenStartsItAgain",
                 {{1000, Title, 0, 0}, {1, GameState::Ranking, 0, 0}, {Half, Title, 0, 0}},
                 {1001 + Half}},
        IdleCase{"OnlyTheTitleCounts", {{2 * Half, GameState::Playing, 0, 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Demo recordings as --record writes them: the loading frame, the title,
// the choice, then the game.
constexpr const char* EndlessTopOut = "10 0 0\n1 0 4\n4000 8 0\n";  // soft drop until it overflows
constexpr const char* TwoMinutesPlay = "10 0 0\n1 8 0\n1 0 0\n1 0 4\n600 0 0\n";
constexpr const char* ScoreAttackPlay = "10 0 0\n1 8 0\n1 0 0\n1 8 0\n1 0 0\n1 0 4\n600 0 0\n";

Replay parsed(const char* text) {
  Replay replay;
  std::string error;
  EXPECT_TRUE(Replay::parse(text, replay, error)) << error;
  return replay;
}

std::array<Replay, DemoFiles.size()> recordings(const char* a, const char* b, const char* c) {
  return {parsed(a), parsed(b), parsed(c)};
}

// A game in the window: the attract mode on, as the shell turns it on.
void enableAttract(GameDriver& d, const char* a, const char* b, const char* c) {
  d.game().attract().enable();
  d.game().attract().useRecordings(recordings(a, b, c));
}

// Idles on the title until a demo plays; false when none does in time.
bool idleIntoDemo(GameDriver& d) {
  return d.runUntil([&] { return d.game().attract().playing(); }, AttractIdleFrames + 1);
}

int playingChannels(GameDriver& d) {
  int mask = 0;
  for (int c = 0; c < 8; ++c) mask |= d.game().audio().isChannelPlaying(c) ? 1 << c : 0;
  return mask;
}

class Attract : public ::testing::Test {
 protected:
  GameDir dir_;
};

TEST_F(Attract, AHeadlessRunNeverPlaysADemo) {
  GameDriver d;
  d.game().attract().useRecordings(recordings(EndlessTopOut, EndlessTopOut, EndlessTopOut));
  d.toTitle();
  d.hold(3 * AttractIdleFrames, 0, 0);
  EXPECT_FALSE(d.game().attract().playing());
  EXPECT_EQ(d.state(), GameState::Title);
}

TEST_F(Attract, IdleTitlesPlayTheDemosInTurnEachInItsMode) {
  GameDriver d;
  enableAttract(d, EndlessTopOut, TwoMinutesPlay, ScoreAttackPlay);
  d.toTitle();
  d.hold(AttractIdleFrames - 2, 0, 0);
  EXPECT_FALSE(d.game().attract().playing()) << "the title frame of toTitle counts as the first";
  const GameMode turns[] = {GameMode::Endless, GameMode::TwoMinutes, GameMode::ScoreAttack,
                            GameMode::Endless};
  for (GameMode mode : turns) {
    ASSERT_TRUE(idleIntoDemo(d));
    const DemoGame& demo = *d.game().attract().demo();
    EXPECT_EQ(demo.flow().mode(), mode);
    ASSERT_TRUE(d.runUntil([&] { return demo.flow().gameState == GameState::Playing; }, 5));
    d.hold(100, 0, 0);
    EXPECT_EQ(d.state(), GameState::Title) << "the player's own state waits on the title";
    d.hold(1, 0, ButtonSecond);
    EXPECT_FALSE(d.game().attract().playing());
    d.hold(1, 0, 0);
  }
}

TEST_F(Attract, AKeyEndsTheDemoAndTheTitleComesBackAsItWas) {
  GameDriver withDemo, without;
  enableAttract(withDemo, TwoMinutesPlay, TwoMinutesPlay, TwoMinutesPlay);
  for (GameDriver* d : {&withDemo, &without}) {
    d->toTitle();
    d->flow().selectedMode = 2;
  }
  const int titleChannels = playingChannels(without);
  ASSERT_TRUE(idleIntoDemo(withDemo));
  withDemo.hold(200, 0, 0);
  // The plain run leaves the title for a game of the demo's mode.
  without.flow().selectedMode = 1;
  without.press(ButtonDecide);
  without.hold(200, 0, 0);
  EXPECT_EQ(playingChannels(withDemo), playingChannels(without)) << "the demo plays its song";

  // Down held through the end of the demo is no press on the title after it.
  withDemo.hold(3, MaskDown, 0);
  EXPECT_FALSE(withDemo.game().attract().playing());
  withDemo.hold(1, 0, 0);
  EXPECT_EQ(withDemo.state(), GameState::Title);
  EXPECT_EQ(withDemo.flow().selectedMode, 2);
  EXPECT_EQ(playingChannels(withDemo), titleChannels) << "the title song plays again";

  GameDriver fresh;
  fresh.toTitle();
  fresh.flow().selectedMode = 2;
  fresh.hold(1, 0, 0);
  EXPECT_EQ(std::memcmp(withDemo.game().screen().backBuffer(), fresh.game().screen().backBuffer(),
                        sizeof(uint32_t) * platform::ScreenWidth * platform::ScreenHeight),
            0)
      << "the title picture and cursor are the title's own";
}

// Everything the player's next game depends on, from the title on: the
// trace of a whole two-minute game with the ranking it enters.
std::vector<std::string> nextGame(GameDriver& d) {
  std::vector<std::string> lines{traceWithoutFrame(d)};
  d.press(ButtonDecide);
  for (int i = 0; i < 150 * 60 && d.state() != GameState::Title; ++i) {
    d.hold(1, (i / 8) % 3 == 0 ? MaskDown : 0, i % 16 == 0 ? ButtonSecond : 0);
    if (d.state() == GameState::Finish) d.press(ButtonDecide);
    lines.push_back(traceWithoutFrame(d));
  }
  return lines;
}

TEST_F(Attract, ADemoLeavesTheRankingTheModeAndTheDealAsTheyWere) {
  std::vector<std::string> withDemoGame, withoutDemoGame;
  uint64_t titleFrames = 0;
  {
    GameDir dir;
    GameDriver d;
    enableAttract(d, EndlessTopOut, EndlessTopOut, EndlessTopOut);
    d.toTitle();
    d.flow().selectedMode = 1;
    ASSERT_TRUE(idleIntoDemo(d));
    int demoResult = 0;
    // The demo plays its game to the end and goes back to the title itself.
    while (d.game().attract().playing()) {
      const DemoGame& demo = *d.game().attract().demo();
      if (demo.flow().gameState == GameState::GameOver) {
        demoResult = demo.ranking().entries(GameMode::Endless)[0];
      }
      d.hold(1, 0, 0);
      ASSERT_LT(d.frame(), 20'000u);
    }
    EXPECT_GT(demoResult, 0) << "the demo's own table took a result the player's must not";
    d.hold(1, 0, 0);
    EXPECT_EQ(d.state(), GameState::Title);
    EXPECT_EQ(d.flow().selectedMode, 1);
    EXPECT_FALSE(dir.exists("ranking.dat"));
    EXPECT_FALSE(dir.exists("demo-ranking.dat"));
    EXPECT_FALSE(dir.exists("demo-ranking.dat.lock"));
    titleFrames = d.frame();
    withDemoGame = nextGame(d);
  }
  {
    GameDir dir;
    GameDriver d;
    d.toTitle();
    d.flow().selectedMode = 1;
    d.hold(static_cast<int>(titleFrames - d.frame()), 0, 0);
    withoutDemoGame = nextGame(d);
  }
  ASSERT_GT(withDemoGame.size(), 120u * 60u) << "the next game runs to its end";
  EXPECT_EQ(withDemoGame, withoutDemoGame);
}

TEST_F(Attract, APressOfAKeyTheGameDoesNotReadCountsAsInput) {
  GameDriver d;
  enableAttract(d, EndlessTopOut, EndlessTopOut, EndlessTopOut);
  d.toTitle();
  d.hold(1000, 0, 0);
  // The frame after the press counts as one with a key held.
  d.game().attract().notePress();
  d.hold(1 + AttractIdleFrames - 1, 0, 0);
  EXPECT_FALSE(d.game().attract().playing()) << "the press started the half minute again";
  d.hold(1, 0, 0);
  ASSERT_TRUE(d.game().attract().playing());
  d.hold(50, 0, 0);
  d.game().attract().notePress();
  d.hold(1, 0, 0);
  EXPECT_FALSE(d.game().attract().playing());
}

TEST_F(Attract, AtOnceStartsOnTheFirstTitleFrame) {
  GameDriver d;
  enableAttract(d, EndlessTopOut, EndlessTopOut, EndlessTopOut);
  d.game().attract().startAtOnce();
  d.toTitle();
  EXPECT_TRUE(d.game().attract().playing());
}

TEST_F(Attract, ABrokenOrEmptyDemoIsLeftOut) {
  GameDriver d;
  // The first never leaves its title; the second is empty.
  enableAttract(d, "5000 0 0\n", "", ScoreAttackPlay);
  d.toTitle();
  ASSERT_TRUE(idleIntoDemo(d));
  EXPECT_EQ(d.game().attract().demo()->flow().mode(), GameMode::ScoreAttack);
}

int stackHeight(const Playfield& field) {
  for (int row = 1; row < PlayfieldRows; ++row)
    for (int c = 0; c < PlayfieldColumns; ++c)
      if (field.cellAt(c, row) != Empty) return PlayfieldRows - row;
  return 0;
}

// The first kinds a game deals: the pair and the preview of its first frame.
std::vector<int> firstDeal(const MatchVariables& v) {
  return {v.pivotKind, v.satelliteKind, v.nextPivotKind, v.nextSatelliteKind};
}

// The demo games shipped in demo/: each plays its own mode for a good while
// from a deal of its own, builds its stack up, sets off chains of three and
// more and lets some pairs fall on their own; the Score Attack demo makes
// its 5000 points. A change of the rules that breaks one shows here.
TEST_F(Attract, ShippedDemosPlayEachModeWell) {
  std::vector<std::vector<int>> deals;
  {
    GameDriver player;
    player.toTitle();
    player.choose(0);
    player.hold(1, 0, 0);
    deals.push_back(firstDeal(player.game().puzzle().match().vars()));
  }
  GameDriver d;
  d.game().attract().enable();
  d.game().attract().startAtOnce();
  d.toTitle();
  const GameMode turns[] = {GameMode::Endless, GameMode::TwoMinutes, GameMode::ScoreAttack};
  for (GameMode mode : turns) {
    SCOPED_TRACE(static_cast<int>(mode));
    if (mode != GameMode::Endless) {
      ASSERT_TRUE(idleIntoDemo(d));
    }
    ASSERT_TRUE(d.game().attract().playing());
    EXPECT_EQ(d.game().attract().demo()->flow().mode(), mode);
    int playFrames = 0, score = 0, highest = 0, longest = 0, pairs = 0, slowPairs = 0;
    int controlFrames = 0;
    bool toppedOut = false, finished = false;
    std::vector<int> deal;
    while (d.game().attract().playing()) {
      const DemoGame& demo = *d.game().attract().demo();
      const MatchVariables& v = demo.puzzle().match().vars();
      if (demo.flow().gameState == GameState::Playing) {
        ++playFrames;
        if (deal.empty() && v.pairPhase == PairPhase::Control) deal = firstDeal(v);
      }
      if (v.pairPhase == PairPhase::Control) {
        ++controlFrames;
      } else if (controlFrames > 0) {
        ++pairs;
        // A pair sent down at once lands within a second.
        if (controlFrames > 90) ++slowPairs;
        controlFrames = 0;
      }
      toppedOut = toppedOut || demo.flow().gameState == GameState::GameOver;
      finished = finished || demo.flow().gameState == GameState::Finish;
      score = v.score;
      longest = std::max(longest, v.chainCount);
      highest = std::max(highest, stackHeight(demo.puzzle().playfield()));
      d.hold(1, 0, 0);
      ASSERT_LT(playFrames, 60 * 60 * 10);
    }
    EXPECT_GE(playFrames, 90 * 60);
    EXPECT_GT(score, 0);
    EXPECT_FALSE(toppedOut);
    EXPECT_GE(longest, 3) << "no chain of three";
    EXPECT_GE(highest, 5) << "rows of the highest stack";
    EXPECT_GE(slowPairs * 10, pairs) << slowPairs << " of " << pairs << " pairs not sent down";
    EXPECT_LT(slowPairs, pairs) << "no pair sent down";
    if (mode == GameMode::ScoreAttack) {
      EXPECT_TRUE(finished);
      EXPECT_GE(score, 5000);
    }
    for (const std::vector<int>& other : deals) EXPECT_NE(deal, other) << "the same deal";
    deals.push_back(deal);
  }
}

}  // namespace
}  // namespace pelundario::testing
