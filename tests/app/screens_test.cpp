// The game screens through whole in-process headless runs: the title menu,
// the pause, the end screens and the order of state switches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/run/trace.h"
#include "game_dir.h"
#include "game_driver.h"

namespace pelundario::testing {
namespace {

struct MenuStep {
  int frames;
  int mask;
};
struct MenuCase {
  const char* name;
  int startRow;
  std::vector<MenuStep> steps;
  int expectedRow;
};

class TitleMenu : public ::testing::TestWithParam<MenuCase> {
 protected:
  GameDir dir_;
};

TEST_P(TitleMenu, MovesOneRowPerPressAndStopsAtTheEnds) {
  const MenuCase& c = GetParam();
  GameDriver d;
  d.toTitle();
  d.flow().selectedMode = c.startRow;
  for (const MenuStep& s : c.steps) d.hold(s.frames, s.mask, 0);
  d.hold(1, 0, 0);
  EXPECT_EQ(d.flow().selectedMode, c.expectedRow);
  EXPECT_EQ(d.state(), GameState::Title);
}

const MenuStep Release{1, 0};
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleMenu,
    ::testing::Values(MenuCase{"HeldDownMovesOnce", 0, {{40, MaskDown}}, 1},
                      MenuCase{"HeldUpMovesOnce", 2, {{40, MaskUp}}, 1},
                      MenuCase{"TwoPressesTwoRows", 0, {{1, MaskDown}, Release, {1, MaskDown}}, 2},
                      MenuCase{"DownStopsAtRowThree",
                               2,
                               {{1, MaskDown}, Release, {1, MaskDown}, Release, {1, MaskDown}},
                               3},
                      MenuCase{"UpStopsAtRowZero", 1, {{1, MaskUp}, Release, {1, MaskUp}}, 0},
                      // Down and left together is no direction in the four-way mapping.
                      MenuCase{"DiagonalIsNoMove", 0, {{5, MaskDown | MaskLeft}}, 0},
                      // Down straight after a diagonal is a new direction after None.
                      MenuCase{
                          "DiagonalThenDown", 0, {{3, MaskDown | MaskLeft}, {3, MaskDown}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Screens, DecideTogetherWithSecondButtonIsNoChoice) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.press(ButtonDecide | ButtonSecond);
  d.hold(3, 0, 0);
  EXPECT_EQ(d.state(), GameState::Title);

  d.flow().selectedMode = 3;
  d.press(ButtonDecide);
  ASSERT_EQ(d.state(), GameState::Ranking);
  d.press(ButtonDecide | ButtonSecond);
  EXPECT_EQ(d.state(), GameState::Ranking);
  d.press(ButtonDecide);
  EXPECT_EQ(d.state(), GameState::Title);
}

// Row 3 calls setGameState twice in one frame (GameStart, then Ranking):
// the second wins and its entry runs once; GameStart never runs.
TEST(Screens, RowThreeOpensTheRankingWithoutStartingAGame) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.edit([&](MatchVariables& v) { v.score = 1234; });  // GameStart would reset it
  d.flow().selectedMode = 3;
  d.hold(1, 0, ButtonDecide);
  EXPECT_EQ(d.state(), GameState::Ranking);
  const int presents = d.run().platform().presentCount();
  d.hold(30, 0, ButtonDecide);  // held: no new press
  EXPECT_EQ(d.state(), GameState::Ranking);
  EXPECT_EQ(d.run().platform().presentCount(), presents + 1);
  EXPECT_EQ(d.game().puzzle().match().vars().score, 1234);
  EXPECT_EQ(d.game().puzzle().match().vars().pairPhase, PairPhase::SpawnWait);
}

TEST(Screens, HeldDecideFromTheRankingStartsNothingOnTheTitle) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.flow().selectedMode = 3;
  d.press(ButtonDecide);
  d.hold(1, 0, ButtonDecide);
  ASSERT_EQ(d.state(), GameState::Title);
  d.hold(20, 0, ButtonDecide);
  EXPECT_EQ(d.state(), GameState::Title);
  EXPECT_EQ(d.flow().selectedMode, 3);
}

TEST(Screens, FirstPlayPictureComesInTheThirdFrameAfterTheChoice) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.hold(1, 0, ButtonDecide);  // the choice
  const int afterChoice = d.run().platform().presentCount();
  std::vector<uint32_t> title(
      d.run().platform().presented(),
      d.run().platform().presented() + platform::ScreenWidth * platform::ScreenHeight);
  d.hold(1, 0, 0);
  EXPECT_EQ(d.state(), GameState::BoardReset);
  d.hold(1, 0, 0);
  EXPECT_EQ(d.state(), GameState::Playing);
  EXPECT_EQ(d.run().platform().presentCount(), afterChoice) << "title stays up two frames";
  d.hold(1, 0, 0);
  EXPECT_EQ(d.run().platform().presentCount(), afterChoice + 1);
}

// The start states read no input, so the first play frame compares with the
// title's last sample, the decide of the choice: what the two start frames
// held is never seen.
TEST(Screens, StartStatesSampleNothingSoThePlayFrameComparesWithTheTitle) {
  struct Case {
    const char* name;
    int32_t duringStart, firstPlay;
    bool paused;
  };
  const Case cases[] = {
      {"DecideHeldOn", 0, ButtonDecide, false},
      {"PauseOnlyInTheStartFrames", ButtonPause, ButtonDecide, false},
      {"PauseHeldOnIsANewPress", ButtonPause, ButtonPause, true},
  };
  for (const Case& c : cases) {
    GameDir dir;
    GameDriver d;
    d.toTitle();
    d.hold(1, 0, ButtonDecide);
    ASSERT_EQ(d.state(), GameState::GameStart) << c.name;
    d.hold(2, 0, c.duringStart);
    ASSERT_EQ(d.state(), GameState::Playing) << c.name;
    d.hold(1, 0, c.firstPlay);
    EXPECT_EQ(d.game().input().previousButtons, ButtonDecide) << c.name;
    EXPECT_EQ(d.state(), c.paused ? GameState::Paused : GameState::Playing) << c.name;
  }
}

// Runs an Endless game for play frames, pauses for pauseFrames and resumes;
// returns the trace of the frames after the resume.
std::vector<std::string> pauseAndResume(int play, int pauseFrames, int after) {
  GameDriver d;
  d.toTitle();
  d.choose(0);
  d.hold(play, MaskLeft, 0);
  d.hold(1, 0, ButtonPause);
  EXPECT_EQ(d.state(), GameState::Paused);
  const int frameInSecond = d.game().puzzle().match().vars().frameInSecond;
  const double fall = d.game().puzzle().match().vars().fallAccumulator;
  d.hold(pauseFrames, 0, ButtonPause);  // held: does not resume
  d.hold(pauseFrames, 0, 0);
  EXPECT_EQ(d.state(), GameState::Paused);
  EXPECT_EQ(d.game().puzzle().match().vars().frameInSecond, frameInSecond);
  EXPECT_EQ(d.game().puzzle().match().vars().fallAccumulator, fall);
  d.hold(1, 0, ButtonPause);
  EXPECT_EQ(d.state(), GameState::Playing);
  std::vector<std::string> trace;
  for (int i = 0; i < after; ++i) {
    d.hold(1, i % 40 < 3 ? MaskRight : 0, 0);
    trace.push_back(traceWithoutFrame(d));
  }
  return trace;
}

TEST(Screens, PauseResumesTheGameExactlyWhereItStopped) {
  GameDir dir;
  const std::vector<std::string> shortPause = pauseAndResume(200, 5, 600);
  const std::vector<std::string> longPause = pauseAndResume(200, 90, 600);
  ASSERT_EQ(shortPause.size(), longPause.size());
  for (size_t i = 0; i < shortPause.size(); ++i) {
    ASSERT_EQ(shortPause[i], longPause[i]) << "frame " << i << " after the resume";
  }
}

}  // namespace
}  // namespace pelundario::testing
