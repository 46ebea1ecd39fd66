// The first joystick through SDL's own virtual joysticks: the 0..65535 axis
// scale, button bits, and what happens when sticks come and go while the
// game runs. Runs on SDL's dummy video driver, so it needs no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sdl/sdl_platform.h"

namespace pelundario::platform {
namespace {

constexpr int Axes = 2;
constexpr int Buttons = 12;

class SdlJoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
    platform_ = std::make_unique<SdlPlatform>();
    drainEvents();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
  }
  void TearDown() override {
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    platform_.reset();
  }

  // Plugs in a virtual stick and returns a handle to drive it.
  SDL_Joystick* plugIn() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, Axes, Buttons, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    return SDL_JoystickOpen(index);
  }

  // Lets the platform see the hot-plug events, as the game's loop would.
  void drainEvents() {
    while (platform_->pollEvent() != Event::None) {
    }
  }

  std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlJoystickTest, MapsAxesAndButtonsOfAStickPluggedInWhileRunning) {
  EXPECT_FALSE(platform_->readJoystick().ok);
  SDL_Joystick* stick = plugIn();
  ASSERT_NE(stick, nullptr);
  drainEvents();

  const struct {
    Sint16 x, y;
    uint32_t wantX, wantY;
  } axes[] = {
      {0, 0, 32768, 32768},
      {-32768, 32767, 0, 65535},
      {32767, -32768, 65535, 0},
      {-16385, 16385, 16383, 49153},  // just past the dead zone
  };
  for (const auto& a : axes) {
    SDL_JoystickSetVirtualAxis(stick, 0, a.x);
    SDL_JoystickSetVirtualAxis(stick, 1, a.y);
    const JoystickSample s = platform_->readJoystick();
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.x, a.wantX) << a.x;
    EXPECT_EQ(s.y, a.wantY) << a.y;
  }

  // Buttons 3 and 9 (counted from 1) are the decide and pause buttons.
  SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(stick, 8, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(stick, Buttons - 1, SDL_PRESSED);
  EXPECT_EQ(platform_->readJoystick().buttons, 4u | 256u | (1u << (Buttons - 1)));
  SDL_JoystickSetVirtualButton(stick, 8, SDL_RELEASED);
  EXPECT_EQ(platform_->readJoystick().buttons, 4u | (1u << (Buttons - 1)));
  SDL_JoystickClose(stick);
}

TEST_F(SdlJoystickTest, UnpluggingFallsBackToTheNextStickOrToNone) {
  SDL_Joystick* first = plugIn();
  SDL_Joystick* second = plugIn();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  drainEvents();
  SDL_JoystickSetVirtualAxis(first, 0, -32768);
  SDL_JoystickSetVirtualAxis(second, 0, 32767);
  EXPECT_EQ(platform_->readJoystick().x, 0u);  // the first one plugged in

  // The sample itself notices the unplugging, before any event is handled.
  SDL_JoystickClose(first);
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  const JoystickSample s = platform_->readJoystick();
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.x, 65535u);

  SDL_JoystickClose(second);
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  drainEvents();
  EXPECT_FALSE(platform_->readJoystick().ok);
}

}  // namespace
}  // namespace pelundario::platform
