// Leaving a game from the pause: Backspace (a pad's Back) asks "QUIT THIS
// GAME?", Z, Return or a pad's A answer yes and return to the title on its
// row with no result entered, Escape (or B, or Backspace again) keeps the
// pause exactly as it was. The key reaches the game the way a replay and a
// recording see it, and is nobody's when an action has Backspace.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/controls.h"
#include "app/run/headless_run.h"
#include "game_dir.h"
#include "game_driver.h"
#include "platform/headless/headless_platform.h"

namespace pelundario::testing {
namespace {

// An endless game on the title's row 1 picked back to row 0, with a score
// that would enter the ranking if the game ended, paused.
void pausedWithAScore(GameDriver& d) {
  d.toTitle();
  d.tap(MaskDown);
  d.tap(MaskUp);
  d.choose(0);
  d.hold(30, 0, 0);
  d.edit([](MatchVariables& v) { v.score = 99999; });
  d.press(ButtonPause);
  ASSERT_EQ(d.state(), GameState::Paused);
}

void back(GameDriver& d) {
  d.run().runFrame(ReplayFrame{0, 0, platform::Key::Backspace});
  d.hold(1, 0, 0);
}

std::vector<uint32_t> shown(GameDriver& d) {
  const uint32_t* p = d.game().screen().backBuffer();
  return {p, p + platform::ScreenWidth * platform::ScreenHeight};
}

TEST(PauseQuit, YesReturnsToTheTitleWithoutAResult) {
  for (const int32_t yes : {ButtonDecide, ButtonSecond}) {
    GameDir dir;
    GameDriver d;
    pausedWithAScore(d);
    const auto before = d.game().ranking().entries(GameMode::Endless);
    back(d);
    ASSERT_TRUE(d.game().screens().quitAsked());
    EXPECT_EQ(d.state(), GameState::Paused);
    d.press(yes);
    EXPECT_EQ(d.state(), GameState::Title) << yes;
    EXPECT_FALSE(d.game().screens().quitAsked());
    EXPECT_EQ(d.flow().selectedMode, 0);
    EXPECT_EQ(d.game().ranking().entries(GameMode::Endless), before);
    // The title's song is on again, and a new game starts from nothing.
    d.hold(2, 0, 0);
    bool playing = false;
    for (int i = 0; i < ChannelCount; ++i)
      playing = playing || d.game().audio().isChannelPlaying(i);
    EXPECT_TRUE(playing);
    d.choose(0);
    EXPECT_EQ(d.game().puzzle().match().vars().score, 0);
  }
}

TEST(PauseQuit, NoKeepsThePauseAsItWas) {
  struct Case {
    const char* what;
    int32_t buttons;
    platform::Key key;
  };
  const Case cases[] = {{"Escape", ButtonPause, platform::Key::Count},
                        {"a pad's B", ButtonTurn, platform::Key::Count},
                        {"Backspace again", 0, platform::Key::Backspace}};
  for (const Case& c : cases) {
    GameDir dir;
    GameDriver d;
    pausedWithAScore(d);
    const std::vector<uint32_t> pause = shown(d);
    back(d);
    ASSERT_TRUE(d.game().screens().quitAsked());
    EXPECT_NE(shown(d), pause) << c.what << ": the question does not show";
    d.run().runFrame(ReplayFrame{0, c.buttons, c.key});
    d.hold(1, 0, 0);
    EXPECT_FALSE(d.game().screens().quitAsked()) << c.what;
    EXPECT_EQ(d.state(), GameState::Paused) << c.what;
    EXPECT_EQ(shown(d), pause) << c.what;
    d.press(ButtonPause);
    EXPECT_EQ(d.state(), GameState::Playing) << c.what;
    EXPECT_EQ(d.game().puzzle().match().vars().score, 99999) << c.what;
  }
}

TEST(PauseQuit, BackspaceMeansNothingOutsideThePause) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  back(d);
  EXPECT_EQ(d.state(), GameState::Title);
  d.choose(0);
  back(d);
  EXPECT_EQ(d.state(), GameState::Playing);
  EXPECT_FALSE(d.game().screens().quitAsked());
}

TEST(PauseQuit, TheKeyIsBackspaceUnboundOrAPadsBack) {
  platform::HeadlessPlatform device;
  device.setKey(platform::Key::Backspace, true);
  EXPECT_TRUE(readInputDevice(device).backHeld);
  KeyBindings keys = defaultKeyBindings();
  ASSERT_TRUE(bindKey(keys, Action::Pause, 1, keyFromName("Backspace")));
  const RawInput bound = readInputDevice(device, keyMapFor(keys));
  EXPECT_FALSE(bound.backHeld) << "Backspace pauses for this player";
  EXPECT_EQ(bound.keyButtons, ButtonPause);
  device.setKey(platform::Key::Backspace, false);
  EXPECT_FALSE(readInputDevice(device).backHeld);
  platform::JoystickSample pad;
  pad.ok = true;
  pad.back = true;
  device.setJoystick(pad);
  const RawInput padBack = readInputDevice(device);
  EXPECT_TRUE(padBack.backHeld);
  EXPECT_TRUE(padBack.optionsHeld) << "on the title it still opens the options";
}

// A run that quits from the pause, recorded, replays to the same end; the
// key is written where it mattered only.
TEST(PauseQuit, ARecordingKeepsTheQuestionAndItsAnswer) {
  GameDir dir;
  const std::string text =
      "4 0 0\n1 0 4\n60 0 0\n"                        // a game
      "1 0 0 key=Backspace\n2 0 0\n"                  // no pause yet: nothing
      "1 0 256\n3 0 0\n"                              // pause
      "2 0 0 key=Backspace\n3 0 0\n1 0 4\n20 0 0\n";  // quit? yes
  const auto runOf = [&](const std::string& replayText, const std::string& record) {
    Replay replay;
    std::string error;
    EXPECT_TRUE(Replay::parse(replayText, replay, error)) << error;
    HeadlessRun run(replay);
    HeadlessOutputs outputs;
    outputs.record = record;
    EXPECT_TRUE(run.setOutputs(outputs, error)) << error;
    run.runFrames(replay.length());
    EXPECT_TRUE(run.close(error)) << error;
    return run.game().flow().gameState;
  };
  EXPECT_EQ(runOf(text, dir.file("run.replay")), GameState::Title);
  std::ifstream in(dir.file("run.replay"));
  std::stringstream recorded;
  recorded << in.rdbuf();
  const std::string written = recorded.str();
  EXPECT_NE(written.find("2 0 0 key=Backspace"), std::string::npos) << written;
  EXPECT_EQ(written.find("1 0 0 key=Backspace"), std::string::npos) << written;
  EXPECT_EQ(runOf(written, {}), GameState::Title);
}

}  // namespace
}  // namespace pelundario::testing
