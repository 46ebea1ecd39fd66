// The versus match as the game runs it: a versus run goes from loading into
// the count-in and play, either player pauses both boards, leaving the window
// pauses the match, rounds end with their labels and the match's end leads
// back to the title on its row; its trace names both players, and a
// recording of it replays the same match.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/run/headless_run.h"
#include "app/run/trace.h"
#include "game/versus_screen.h"
#include "game_dir.h"
#include "versus_replay.h"

namespace pelundario::testing {
namespace {

class VersusDriver {
 public:
  VersusDriver() : run_(versusReplay()) {}
  void hold(int frames, ReplayFrame left, ReplayFrame right = {}) {
    for (int i = 0; i < frames; ++i) {
      ReplayFrame both = left;
      both.directionMask2 = right.directionMask;
      both.buttons2 = right.buttons;
      run_.runFrame(both);
    }
  }
  bool runUntil(GameState s, int limit, ReplayFrame left = {}, ReplayFrame right = {}) {
    for (int i = 0; i < limit && state() != s; ++i) hold(1, left, right);
    return state() == s;
  }
  GameState state() { return run_.game().flow().gameState; }
  const VersusMatch& match() { return run_.game().versus(); }
  std::string trace() {
    char line[TraceLineCapacity];
    return std::string(line, formatTraceLine(run_.game(), run_.framesRun(), line));
  }
  HeadlessRun& run() { return run_; }

 private:
  HeadlessRun run_;
};

constexpr ReplayFrame Drop{MaskDown, 0};
constexpr ReplayFrame Pause{0, ButtonPause};
constexpr int RoundLimit = 60 * 60;  // frames: a soft-dropped stack tops out long before

TEST(VersusScreens, AVersusRunCountsInAndPlaysBothBoards) {
  GameDir dir;
  VersusDriver d;
  const uint32_t generator = d.run().game().puzzle().generator().state;
  d.hold(2, {});
  ASSERT_EQ(d.state(), GameState::VersusCountIn);
  ASSERT_TRUE(d.runUntil(GameState::VersusPlaying, CountInFrames + 1));
  const std::string line = d.trace();
  EXPECT_TRUE(std::regex_search(
      line, std::regex("\"fx\":\\[[0-9,]*\\],\"versus\":\\{\"phase\":1,\"timer\":0,\"round\":1,"
                       "\"paused\":0,\"result\":-1\\},\"players\":\\[\\{\"dir\":0,\"btn\":0,"
                       "\"score\":0,\"stones\":0,\"rounds\":0,.*\"board\":\"0{80}\"\\},\\{.*"
                       "\"board\":\"0{80}\"\\}\\]\\}\n$")))
      << line;
  // Only the right player drops: its pair falls faster than the left one's.
  d.hold(100, {}, Drop);
  EXPECT_GT(d.match().board(1).puzzle.match().vars().pivotRow,
            d.match().board(0).puzzle.match().vars().pivotRow);
  // The one-player game's generator is never read or moved: its next game
  // deals as it would have without the match.
  EXPECT_EQ(d.run().game().puzzle().generator().state, generator);
}

// The versus song plays a harmony on channel 2, the channel whose playing
// silences turns in the one-player game; in versus every turn sounds.
TEST(VersusScreens, TurnsSoundOverTheVersusSong) {
  GameDir dir;
  VersusDriver d;
  ASSERT_TRUE(d.runUntil(GameState::VersusPlaying, CountInFrames + 3));
  ASSERT_TRUE(d.run().game().audio().isChannelPlaying(2)) << "the versus song's harmony";
  bool turned = false;
  for (int i = 0; i < 120 && !turned; ++i) {
    d.hold(1, i % 2 == 0 ? ReplayFrame{0, ButtonDecide} : ReplayFrame{});
    const EffectLog& fx = d.run().game().effects();
    for (int e = 0; e < fx.count(); ++e) turned = turned || fx.entry(e) == 4;  // Turn
  }
  EXPECT_TRUE(turned);
}

TEST(VersusScreens, EitherPlayerPausesBothAndLeavingTheWindowPausesToo) {
  GameDir dir;
  VersusDriver d;
  ASSERT_TRUE(d.runUntil(GameState::VersusPlaying, 200));
  d.hold(1, {}, Pause);
  d.hold(1, {});
  ASSERT_EQ(d.state(), GameState::VersusPaused);
  const std::string paused = d.trace();
  d.hold(30, Drop, Drop);
  EXPECT_EQ(d.match().board(0).puzzle.match().vars().phaseTimer,
            d.match().board(1).puzzle.match().vars().phaseTimer);
  d.hold(1, Pause);
  d.hold(1, {});
  EXPECT_EQ(d.state(), GameState::VersusPlaying);

  d.run().game().windowLeft();
  d.hold(3, {});
  EXPECT_EQ(d.state(), GameState::VersusPaused);
  d.run().game().windowEntered();
  d.hold(1, {}, Pause);
  d.hold(1, {});
  EXPECT_EQ(d.state(), GameState::VersusPlaying);
}

TEST(VersusScreens, RoundsEndWithTheirLabelsAndTheMatchLeadsBackToTheTitle) {
  GameDir dir;
  VersusDriver d;
  d.hold(1, {});
  // The title row the match was started beside stays as it was.
  d.run().game().flow().selectedMode = 2;
  // Both drop the same pairs the same way: they top out in the same frame.
  ASSERT_TRUE(d.runUntil(GameState::VersusPlaying, 200));
  ASSERT_TRUE(d.runUntil(GameState::VersusRoundOver, RoundLimit, Drop, Drop));
  EXPECT_EQ(d.match().lastResult(), RoundResult::Draw);
  EXPECT_STREQ(versusLabel(d.match(), 0), "DRAW");
  // Then twice the left player alone drops and tops out first.
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(d.runUntil(GameState::VersusPlaying, RoundOverFrames + CountInFrames + 2));
    EXPECT_EQ(d.match().round(), round + 2);
    ASSERT_TRUE(d.runUntil(round == 0 ? GameState::VersusRoundOver : GameState::VersusMatchOver,
                           RoundLimit, Drop));
    EXPECT_EQ(d.match().lastResult(), RoundResult::RightWins);
    EXPECT_STREQ(versusLabel(d.match(), 0), "LOSE");
    EXPECT_STREQ(versusLabel(d.match(), 1), "WIN");
  }
  EXPECT_EQ(d.match().winner(), 1);
  // A press at once is used up without effect; one after the jingle leaves.
  d.hold(1, {}, {0, ButtonDecide});
  d.hold(1, {});
  EXPECT_EQ(d.state(), GameState::VersusMatchOver);
  for (int i = 0; i < 600 && d.run().game().audio().isChannelPlaying(0); ++i) d.hold(1, {});
  d.hold(MatchOverMinFrames, {});
  d.hold(1, {}, {0, ButtonDecide});
  d.hold(1, {});
  EXPECT_EQ(d.state(), GameState::Title);
  EXPECT_EQ(d.run().game().flow().selectedMode, 2);
  // Versus results enter no ranking.
  for (GameMode mode : {GameMode::Endless, GameMode::TwoMinutes}) {
    for (int32_t entry : d.run().game().ranking().entries(mode)) EXPECT_EQ(entry, 0);
  }
}

TEST(VersusScreens, ARecordingOfAVersusRunReplaysTheSameMatch) {
  GameDir dir;
  const std::string file = dir.file("versus.replay");
  std::string first;
  {
    VersusDriver d;
    std::string error;
    ASSERT_TRUE(d.run().setOutputs({"", "", "", file, 0}, error)) << error;
    d.hold(200, {});
    for (int i = 0; i < 40; ++i) {
      d.hold(3, {i % 2 == 0 ? MaskLeft : MaskRight, 0}, {MaskRight, ButtonDecide});
      d.hold(3, {}, Drop);
    }
    first = d.trace();
    ASSERT_TRUE(d.run().close(error)) << error;
  }
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::load(file, replay, error)) << error;
  EXPECT_TRUE(replay.versus());
  HeadlessRun again(replay);
  again.runFrames(replay.length());
  char line[TraceLineCapacity];
  EXPECT_EQ(std::string(line, formatTraceLine(again.game(), again.framesRun(), line)), first);
}

TEST(VersusScreens, AVersusReplaysSeedDealsItsMatchAndItsRecordingKeepsIt) {
  GameDir dir;
  struct Case {
    const char* header;
    uint32_t seed;
    const char* recorded;  // how the recording begins
  };
  for (const Case& c : {Case{"versus\n", 1, "versus\n"}, Case{"versus\nseed 1\n", 1, "versus\n"},
                        Case{"versus\nseed 31337\n", 31337, "versus\nseed 31337\n"}}) {
    SCOPED_TRACE(c.header);
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::parse(std::string(c.header) + "300 0 0 8 0\n", replay, error)) << error;
    const std::string file = dir.file("seeded.replay");
    HeadlessRun run(replay);
    ASSERT_TRUE(run.setOutputs({"", "", "", file, 0}, error)) << error;
    run.runFrames(replay.length());
    EXPECT_EQ(run.game().versus().seed(), c.seed);
    ASSERT_TRUE(run.close(error)) << error;
    const std::string recorded = readText(file);
    EXPECT_EQ(recorded.substr(0, std::string(c.recorded).size()), c.recorded);
    EXPECT_EQ(recorded.find("seed") != std::string::npos, c.seed != 1) << recorded;
  }
}

}  // namespace
}  // namespace pelundario::testing
