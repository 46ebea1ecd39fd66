// The first joystick through SDL's own virtual joysticks: a plain stick
// without a mapping read raw (the 0..65535 axis scale, button bits), a
// controller SDL knows read by its A, B, Start, Back, D-pad and left stick,
// and what happens when sticks come and go while the game runs. Runs on
// SDL's dummy video driver, so it needs no display.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "sdl_virtual_joysticks.h"

namespace pelundario::platform {
namespace {

using testing::attachVirtualController;
using testing::attachVirtualStick;
constexpr int Buttons = testing::VirtualStickButtons;

class SdlJoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useDummyVideoAndNoHidapi();
    platform_ = std::make_unique<SdlPlatform>();
    drainEvents();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is plugged in";
  }
  void TearDown() override {
    testing::detachVirtualJoysticks();
    platform_.reset();
  }

  // Plugs in a virtual stick that SDL has no mapping for and returns a
  // handle to drive it.
  SDL_Joystick* plugIn() {
    const int index = attachVirtualStick();
    EXPECT_GE(index, 0) << SDL_GetError();
    return SDL_JoystickOpen(index);
  }

  // Plugs in a virtual controller that SDL maps.
  SDL_Joystick* plugInController() {
    const int index = attachVirtualController();
    EXPECT_GE(index, 0) << SDL_GetError();
    EXPECT_TRUE(SDL_IsGameController(index));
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

TEST_F(SdlJoystickTest, EveryPadKeepsItsSlotAndTheRemovedOnesAreNamed) {
  SDL_Joystick* first = plugIn();
  SDL_Joystick* second = plugInController();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  drainEvents();
  SDL_JoystickSetVirtualAxis(first, 0, -32768);
  SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
  EXPECT_EQ(platform_->readJoystick().x, 0u);
  EXPECT_EQ(platform_->firstPad(), 0);
  EXPECT_EQ(platform_->readJoystick(0).x, 0u);
  const JoystickSample pad = platform_->readJoystick(1);
  EXPECT_TRUE(pad.ok);
  EXPECT_TRUE(pad.xy) << "Y opens versus";
  EXPECT_EQ(pad.buttons, 0u) << "and is no button of the game";
  EXPECT_FALSE(platform_->readJoystick(2).ok);
  EXPECT_FALSE(platform_->readJoystick(-1).ok);
  EXPECT_EQ(platform_->takeRemovedPads(), 0u);

  // The first pulled out: the second stays in its slot and is read first.
  SDL_JoystickClose(first);
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
  EXPECT_TRUE(platform_->readJoystick().xy);
  EXPECT_EQ(platform_->firstPad(), 1);
  EXPECT_FALSE(platform_->readJoystick(0).ok);
  drainEvents();
  EXPECT_EQ(platform_->takeRemovedPads(), 1u);
  EXPECT_EQ(platform_->takeRemovedPads(), 0u) << "told once";

  // A new pad takes the free slot, and the older one is still read first.
  SDL_Joystick* third = plugIn();
  ASSERT_NE(third, nullptr);
  drainEvents();
  SDL_JoystickSetVirtualAxis(third, 0, 32767);
  EXPECT_TRUE(platform_->readJoystick().xy);
  EXPECT_EQ(platform_->readJoystick(0).x, 65535u);
  SDL_JoystickClose(second);
  SDL_JoystickClose(third);
}

TEST_F(SdlJoystickTest, AMappedControllerGivesTheButtonsAndDirectionsThePlainStickDid) {
  SDL_Joystick* pad = plugInController();
  ASSERT_NE(pad, nullptr);
  drainEvents();
  EXPECT_EQ(platform_->padName(), "Test Pad");
  const JoystickSample idle = platform_->readJoystick();
  EXPECT_TRUE(idle.ok);
  EXPECT_EQ(idle.buttons, 0u);
  EXPECT_EQ(idle.padMask, 0);

  struct Press {
    SDL_GameControllerButton button;
    uint32_t buttons;
    int padMask;
    bool back;
  };
  const Press presses[] = {
      {SDL_CONTROLLER_BUTTON_A, 4, 0, false},        // button 3: choose, turn counter-clockwise
      {SDL_CONTROLLER_BUTTON_B, 2, 0, false},        // button 2: turn clockwise
      {SDL_CONTROLLER_BUTTON_START, 256, 0, false},  // button 9: pause
      {SDL_CONTROLLER_BUTTON_BACK, 0, 0, true},      // the options
      {SDL_CONTROLLER_BUTTON_X, 0, 0, false},        // nothing: not the raw stick's button 1
      {SDL_CONTROLLER_BUTTON_GUIDE, 0, 0, false},    // nothing: no more pausing by accident
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 1, false},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, 2, false},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, 4, false},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 8, false},
  };
  for (const Press& p : presses) {
    SDL_JoystickSetVirtualButton(pad, p.button, SDL_PRESSED);
    const JoystickSample s = platform_->readJoystick();
    EXPECT_EQ(s.buttons, p.buttons) << SDL_GameControllerGetStringForButton(p.button);
    EXPECT_EQ(s.padMask, p.padMask) << SDL_GameControllerGetStringForButton(p.button);
    EXPECT_EQ(s.back, p.back) << SDL_GameControllerGetStringForButton(p.button);
    SDL_JoystickSetVirtualButton(pad, p.button, SDL_RELEASED);
  }

  // The left stick on the same scale as the plain stick's axes 0 and 1.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
  JoystickSample s = platform_->readJoystick();
  EXPECT_EQ(s.x, 0u);
  EXPECT_EQ(s.y, 65535u);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
  s = platform_->readJoystick();
  EXPECT_EQ(s.x, 32768u);
  EXPECT_EQ(s.y, 32768u);
  SDL_JoystickClose(pad);
}

TEST_F(SdlJoystickTest, AMappingFileTurnsAPlainStickIntoAController) {
  SDL_Joystick* stick = plugIn();
  ASSERT_NE(stick, nullptr);
  drainEvents();
  SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
  EXPECT_EQ(platform_->readJoystick().buttons, 1u) << "raw button 1 before the mapping";

  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
  // As the mapping databases write it: without the CRC of the name.
  for (int i = 4; i < 8; ++i) guid[i] = '0';
  const std::string file = ::testing::TempDir() + "gamecontrollerdb.txt";
  {
    std::ofstream out(file);
    out << "# a player's own pad\n"
        << guid
        << ",Arcade Stick,a:b0,b:b1,back:b6,start:b7,dpleft:b8,leftx:a0,lefty:a1,platform:Linux,\n";
  }
  platform_->addControllerMappings(::testing::TempDir() + "missing.txt");  // adds nothing
  EXPECT_EQ(platform_->readJoystick().buttons, 1u);
  platform_->addControllerMappings(file);
  EXPECT_EQ(platform_->padName(), "Arcade Stick");
  JoystickSample s = platform_->readJoystick();
  EXPECT_EQ(s.buttons, 4u) << "its button 0 is now A";
  SDL_JoystickSetVirtualButton(stick, 0, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(stick, 7, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(stick, 8, SDL_PRESSED);
  s = platform_->readJoystick();
  EXPECT_EQ(s.buttons, 256u);
  EXPECT_EQ(s.padMask, 1);
  std::remove(file.c_str());
  SDL_JoystickClose(stick);
}

// Read like every outside file: a FIFO in the mapping file's place is
// refused at once (SDL's own reader would wait for a writer before the
// window exists).
TEST_F(SdlJoystickTest, AMappingFileThatIsAFifoIsRefusedAtOnce) {
  const std::string fifo = ::testing::TempDir() + "fifo-gamecontrollerdb.txt";
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto adding = std::async(std::launch::async, [&] { platform_->addControllerMappings(fifo); });
  const bool returned = adding.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!returned) {
    // Frees the waiting reader so the test can end.
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    ::close(writer);
  }
  adding.wait();
  std::remove(fifo.c_str());
  EXPECT_TRUE(returned) << "the mapping file was waited on";
}

TEST_F(SdlJoystickTest, SdlGameControllerConfigMapsAStickFromTheStart) {
  SDL_Joystick* stick = plugIn();
  ASSERT_NE(stick, nullptr);
  char guid[33];
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick), guid, sizeof guid);
  for (int i = 4; i < 8; ++i) guid[i] = '0';
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(0);
  platform_.reset();

  // The same stick in a new run whose environment names a mapping for it.
  setenv("SDL_GAMECONTROLLERCONFIG", (std::string(guid) + ",Env Stick,a:b3,start:b4,").c_str(), 1);
  platform_ = std::make_unique<SdlPlatform>();
  unsetenv("SDL_GAMECONTROLLERCONFIG");
  stick = plugIn();
  ASSERT_NE(stick, nullptr);
  drainEvents();
  EXPECT_EQ(platform_->padName(), "Env Stick");
  SDL_JoystickSetVirtualButton(stick, 3, SDL_PRESSED);
  EXPECT_EQ(platform_->readJoystick().buttons, 4u);
  SDL_JoystickClose(stick);
}

TEST_F(SdlJoystickTest, PullingOutThePadInUseIsToldOnceAsAnEvent) {
  for (const bool mapped : {true, false}) {
    SDL_Joystick* pad = mapped ? plugInController() : plugIn();
    ASSERT_NE(pad, nullptr);
    drainEvents();
    ASSERT_TRUE(platform_->readJoystick().ok);
    SDL_JoystickClose(pad);
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0);
    // Whether the sample or the event queue notices first, one event tells it.
    EXPECT_FALSE(platform_->readJoystick().ok) << mapped;
    int removals = 0;
    for (Event e = platform_->pollEvent(); e != Event::None; e = platform_->pollEvent()) {
      removals += e == Event::PadRemoved;
    }
    EXPECT_EQ(removals, 1) << mapped;
    EXPECT_EQ(platform_->padName(), "") << mapped;
  }
}

}  // namespace
}  // namespace pelundario::platform
