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

// The text at (x, y) is the font's cells of text: what drawText put there.
bool showsText(const Screen& screen, int x, int y, const std::string& text) {
  const platform::Image& font = screen.slot(FontSlot).image;
  for (size_t i = 0; i < text.size(); ++i) {
    const int code = static_cast<unsigned char>(text[i]);
    for (int dy = 0; dy < 16; ++dy)
      for (int dx = 0; dx < 16; ++dx) {
        const uint32_t want = font.pixels[(code / 16 * 16 + dy) * font.width + code % 16 * 16 + dx];
        if (screen.pixel(x + static_cast<int>(i) * 16 + dx, y + dy) != want) return false;
      }
  }
  return true;
}

// A result that enters the table says so, with the name it is kept under;
// the names file beside ranking.dat keeps the name, the level and the date.
TEST(EndScreens, ARecordIsToldWithItsNameAndKeptInTheNamesFile) {
  GameDir dir;
  ::setenv("SOURCE_DATE_EPOCH", "1798848000", 1);  // 2027-01-02, UTC
  GameSettings settings;
  settings.settings.playerName = "Ana";
  Replay levelThree;
  levelThree.setStartLevel(3);
  GameDriver d(nullptr, settings, levelThree);
  d.toTitle();
  d.choose(0);
  d.edit([&](MatchVariables& v) { v.score = 4321; });
  ASSERT_TRUE(d.playToEnd(PlayLimit));
  d.hold(1, 0, 0);
  const Screen& screen = d.game().screen();
  EXPECT_TRUE(showsText(screen, 116, 160, "NEW RECORD"));
  EXPECT_TRUE(showsText(screen, 172, 176, "Ana"));
  const auto& note = d.game().ranking().note(GameMode::Endless, 0);
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(*note, (ResultNote{"Ana", 3, "2027-01-02"}));
  std::vector<uint8_t> names;
  ASSERT_EQ(platform::readFile(dir.file("ranking-names.txt"), names, 4096),
            platform::ReadResult::Ok);
  const std::string text(names.begin(), names.end());
  EXPECT_NE(
      text.find("endless " + std::to_string(d.game().ranking().entries(GameMode::Endless)[0]) +
                " 3 2027-01-02 Ana\n"),
      std::string::npos)
      << text;

  // Without a name the end screen is the picture it always was, and the
  // result is kept with no name.
  {
    GameDriver plain;
    plain.toTitle();
    plain.choose(0);
    plain.edit([&](MatchVariables& v) { v.score = 9999; });
    ASSERT_TRUE(plain.playToEnd(PlayLimit));
    plain.hold(1, 0, 0);
    EXPECT_EQ(plain.game().ranking().entries(GameMode::Endless)[0],
              plain.game().puzzle().match().vars().score);
    EXPECT_FALSE(showsText(plain.game().screen(), 116, 160, "NEW RECORD"));
    ASSERT_TRUE(plain.game().ranking().note(GameMode::Endless, 0).has_value());
    EXPECT_EQ(plain.game().ranking().note(GameMode::Endless, 0)->name, "");
  }

  // The same score again does not enter: no record to tell of.
  d.hold(60 * 30, 0, 0);
  d.press(ButtonDecide);
  d.choose(0);
  d.edit([&](MatchVariables& v) { v.score = 0; });
  ASSERT_TRUE(d.playToEnd(PlayLimit));
  d.hold(1, 0, 0);
  EXPECT_FALSE(showsText(d.game().screen(), 116, 160, "NEW RECORD"));
  ::unsetenv("SOURCE_DATE_EPOCH");
}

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

namespace pelundario::testing {
namespace {

// Left and Right turn the ranking screen's pages round: the table of all
// modes as it always was, then each mode's names. Decide leaves from any.
TEST(RankingPages, LeftAndRightTurnThePagesRound) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.choose(3);
  d.hold(1, 0, 0);
  ASSERT_EQ(d.state(), GameState::Ranking);
  const auto page = [&] { return d.game().screens().rankingPage(); };
  EXPECT_EQ(page(), 0);
  const struct {
    int mask;
    int page;
  } Turns[] = {{MaskRight, 1}, {MaskRight, 2}, {MaskRight, 3}, {MaskRight, 0},
               {MaskLeft, 3},  {MaskLeft, 2},  {MaskUp, 2}};
  for (const auto& turn : Turns) {
    d.tap(turn.mask);
    EXPECT_EQ(page(), turn.page);
  }
  d.hold(3, MaskRight, 0);  // held: one page
  EXPECT_EQ(page(), 3);
  d.hold(1, 0, 0);
  d.press(ButtonDecide);
  EXPECT_EQ(d.state(), GameState::Title);
}

}  // namespace
}  // namespace pelundario::testing

namespace pelundario::testing {
namespace {

// A run from a replay at level 3 plays its endless game from level 3 and
// records the level in its header, so the recording replays the same game.
TEST(StartLevelRuns, AReplaysLevelIsPlayedAndRecorded) {
  GameDir dir;
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse("start_level 3\n20 0 0\n1 0 4\n200 0 0\n", replay, error)) << error;
  {
    HeadlessRun run(replay);
    HeadlessOutputs outputs;
    outputs.record = dir.file("again.replay");
    ASSERT_TRUE(run.setOutputs(outputs, error)) << error;
    run.runFrames(replay.length());
    const MatchVariables& v = run.game().puzzle().match().vars();
    EXPECT_EQ(run.game().flow().gameState, GameState::Playing);
    EXPECT_EQ(v.kindCount, 6);
    EXPECT_EQ(v.scoreMultiplier, 4);
    EXPECT_GE(v.clockSeconds, 600);
    ASSERT_TRUE(run.close(error)) << error;
  }
  Replay again;
  ASSERT_TRUE(Replay::load(dir.file("again.replay"), again, error)) << error;
  EXPECT_EQ(again.startLevel(), 3);
  EXPECT_EQ(again.serialize().rfind("start_level 3\n", 0), 0u) << again.serialize();
}

}  // namespace
}  // namespace pelundario::testing
