// A game played from SDL's virtual joysticks, through the real SDL input
// and event code: a mapped controller chooses with A and pauses with Start,
// a stick without a mapping keeps its raw button numbers, and pulling the
// pad out during play pauses the game. Runs on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/shell/event_loop.h"
#include "app/game.h"
#include "game/falling_pair.h"
#include "game_dir.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"
#include "sdl_virtual_joysticks.h"

namespace pelundario::testing {
namespace {

class PadGame : public ::testing::Test {
 protected:
  void SetUp() override {
    useDummyVideoAndNoHidapi();
    sdl_ = std::make_unique<platform::SdlPlatform>();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
    // The SDL side reads the input and the events; time and pictures stay virtual.
    game_ = std::make_unique<Game>(
        PlatformServices{headless_, *sdl_, headless_, headless_, writer_, nullptr});
    game_->openWindow();
  }
  void TearDown() override {
    if (pad_ != nullptr) SDL_JoystickClose(pad_);
    detachVirtualJoysticks();
    game_.reset();
    sdl_.reset();
  }

  void plugInController() {
    pad_ = SDL_JoystickOpen(attachVirtualController());
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
  }
  void plugInStick() {
    pad_ = SDL_JoystickOpen(attachVirtualStick());
    ASSERT_NE(pad_, nullptr) << SDL_GetError();
  }
  void pullOut() {
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  }

  // One frame as the window's loop runs it: the events first.
  void frame() {
    for (platform::Event e = sdl_->pollEvent(); e != platform::Event::None; e = sdl_->pollEvent()) {
      handleEvent(*game_, e);
    }
    while (!game_->frameTick()) headless_.advanceMs(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Holds the button for one frame and lets it go for another.
  void press(int button) {
    SDL_JoystickSetVirtualButton(pad_, button, SDL_PRESSED);
    frame();
    SDL_JoystickSetVirtualButton(pad_, button, SDL_RELEASED);
    frame();
  }
  GameState state() const { return game_->flow().gameState; }

  platform::HeadlessPlatform headless_;
  platform::FileWriter writer_;
  std::unique_ptr<platform::SdlPlatform> sdl_;
  std::unique_ptr<Game> game_;
  SDL_Joystick* pad_ = nullptr;
  GameDir dir_;
};

TEST_F(PadGame, AControllerChoosesWithAPausesWithStartAndPausesWhenPulledOut) {
  frames(3);
  ASSERT_EQ(state(), GameState::Title);
  plugInController();
  frames(2);
  EXPECT_EQ(game_->padName(), "Test Pad");
  // The D-pad moves the cursor; X, the raw stick's button 3, chooses nothing
  // but opens versus, whose setup the pad's Back leaves again.
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(game_->flow().selectedMode, 1);
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  press(SDL_CONTROLLER_BUTTON_X);
  frames(1);
  EXPECT_EQ(state(), GameState::VersusSetup);
  press(SDL_CONTROLLER_BUTTON_BACK);
  frames(1);
  EXPECT_EQ(state(), GameState::Title);
  EXPECT_EQ(game_->flow().selectedMode, 0);
  // Back opens the options over the title, where the D-pad moves and B leaves.
  press(SDL_CONTROLLER_BUTTON_BACK);
  ASSERT_TRUE(game_->screens().options().isOpen());
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(game_->screens().options().row(), optionIndex(OptionId::Fullscreen));
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(game_->screens().options().isOpen());
  EXPECT_EQ(game_->flow().selectedMode, 0);
  press(SDL_CONTROLLER_BUTTON_A);
  frames(2);
  ASSERT_EQ(state(), GameState::Playing);
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(state(), GameState::Paused);
  press(SDL_CONTROLLER_BUTTON_START);
  EXPECT_EQ(state(), GameState::Playing);

  pullOut();
  frames(2);
  EXPECT_EQ(state(), GameState::Paused);
  EXPECT_EQ(game_->padName(), "");
}

TEST_F(PadGame, OnlyThePadInUsePausesWhenPulledOut) {
  frames(3);
  plugInController();
  SDL_Joystick* spare = SDL_JoystickOpen(attachVirtualStick());
  ASSERT_NE(spare, nullptr);
  frames(2);
  press(SDL_CONTROLLER_BUTTON_A);
  frames(2);
  ASSERT_EQ(state(), GameState::Playing);
  // The spare stick is open too, but the game reads the controller.
  SDL_JoystickClose(spare);
  ASSERT_EQ(SDL_JoystickDetachVirtual(1), 0);
  frames(3);
  EXPECT_EQ(state(), GameState::Playing);
  pullOut();
  frames(2);
  EXPECT_EQ(state(), GameState::Paused);
}

// Two controllers through the real SDL input: X opens versus, each pad's
// first press seats it, each steers its own board, and pulling one out
// pauses the match.
TEST_F(PadGame, TwoControllersJoinSteerTheirOwnBoardsAndPauseWhenOneIsPulledOut) {
  frames(3);
  SDL_Joystick* first = SDL_JoystickOpen(attachVirtualController());
  SDL_Joystick* second = SDL_JoystickOpen(attachVirtualController());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  frames(2);
  const auto tap = [&](SDL_Joystick* pad, int button) {
    SDL_JoystickSetVirtualButton(pad, button, SDL_PRESSED);
    frames(2);
    SDL_JoystickSetVirtualButton(pad, button, SDL_RELEASED);
    frames(2);
  };
  tap(first, SDL_CONTROLLER_BUTTON_X);
  ASSERT_EQ(state(), GameState::VersusSetup);
  tap(second, SDL_CONTROLLER_BUTTON_A);  // the left side
  tap(first, SDL_CONTROLLER_BUTTON_B);   // the right side
  tap(second, SDL_CONTROLLER_BUTTON_A);  // starts
  for (int i = 0; i < 400 && (state() != GameState::VersusPlaying ||
                              game_->versus().board(0).puzzle.match().vars().pivotRow == 0);
       ++i) {
    frame();
  }
  ASSERT_EQ(state(), GameState::VersusPlaying);
  tap(second, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  tap(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  tap(first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(game_->versus().board(0).puzzle.match().vars().pivotColumn, SpawnColumn - 1);
  EXPECT_EQ(game_->versus().board(1).puzzle.match().vars().pivotColumn, SpawnColumn + 2);

  // The right player's pad (opened first) goes: both boards pause.
  SDL_JoystickClose(first);
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  frames(3);
  EXPECT_EQ(state(), GameState::VersusPaused);
  SDL_JoystickClose(second);
}

TEST_F(PadGame, AStickWithoutAMappingKeepsItsRawButtonNumbers) {
  frames(3);
  plugInStick();
  frames(2);
  press(0);  // button 1: nothing
  press(1);  // button 2: nothing on the title
  EXPECT_EQ(state(), GameState::Title);
  SDL_JoystickSetVirtualAxis(pad_, 1, 32767);  // stick down
  frame();
  SDL_JoystickSetVirtualAxis(pad_, 1, 0);
  frame();
  EXPECT_EQ(game_->flow().selectedMode, 1);
  SDL_JoystickSetVirtualAxis(pad_, 1, -32768);  // and back up
  frame();
  SDL_JoystickSetVirtualAxis(pad_, 1, 0);
  frame();
  press(2);  // button 3 chooses
  frames(2);
  ASSERT_EQ(state(), GameState::Playing);
  press(8);  // button 9 pauses
  EXPECT_EQ(state(), GameState::Paused);
  press(8);
  pullOut();
  frames(2);
  EXPECT_EQ(state(), GameState::Paused);
}

TEST_F(PadGame, PullingOutThePadElsewhereThanInPlayChangesNothing) {
  frames(3);
  plugInController();
  frames(2);
  pullOut();
  frames(3);
  EXPECT_EQ(state(), GameState::Title);
  // Nor is it kept for the game that follows, which plays on unpaused.
  plugInController();
  frames(2);
  press(SDL_CONTROLLER_BUTTON_A);
  frames(10);
  EXPECT_EQ(state(), GameState::Playing);
}

}  // namespace
}  // namespace pelundario::testing
