// The headless platform is what every replay and screen test stands on, so
// its input, clock, frame copy and quit paths are checked here.
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace pelundario::platform {
namespace {

// Both key tests sweep this list, so a key that is wrongly held shows up as well as one that is
// missing.
constexpr Key AllKeys[] = {Key::Left,    Key::Right,   Key::Up,      Key::Down, Key::Keypad2,
                           Key::Keypad4, Key::Keypad6, Key::Keypad8, Key::Z,    Key::Space,
                           Key::X,       Key::Return,  Key::Escape};

// The mask bits are 1 left, 2 right, 4 up and 8 down, so mask 9 must hold Left and Down and
// nothing else. One platform serves all 16 masks, so a key left over from the previous mask fails
// the next one.
TEST(HeadlessInput, DirectionMaskHoldsExactlyTheMatchingArrowKeys) {
  HeadlessPlatform platform;
  platform.setKey(Key::Z, true);  // setInput replaces everything held before
  for (int mask = 0; mask < 16; ++mask) {
    platform.setInput(mask, 0);
    for (Key key : AllKeys) {
      bool expected = false;
      if (key == Key::Left) expected = (mask & 1) != 0;
      if (key == Key::Right) expected = (mask & 2) != 0;
      if (key == Key::Up) expected = (mask & 4) != 0;
      if (key == Key::Down) expected = (mask & 8) != 0;
      EXPECT_EQ(platform.keyHeld(key), expected)
          << "mask " << mask << " key " << static_cast<int>(key);
    }
  }
}

TEST(HeadlessInput, ButtonsArriveAsACentredSuccessfulJoystickRead) {
  HeadlessPlatform platform;
  EXPECT_FALSE(platform.readJoystick().ok);  // no joystick until one is scripted
  // Zero buttons must still read as ok, which tells an idle joystick from an absent one. The
  // all-ones value shows that no button bit is dropped.
  for (uint32_t buttons : {0u, 4u, 8u, 12u, 256u, 0xFFFFFFFFu}) {
    platform.setInput(0, buttons);
    const JoystickSample s = platform.readJoystick();
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.buttons, buttons);
    // Centred means inside the dead zone on both axes.
    EXPECT_GE(s.x, 0x4000u);
    EXPECT_LE(s.x, 0xC000u);
    EXPECT_GE(s.y, 0x4000u);
    EXPECT_LE(s.y, 0xC000u);
  }
}

TEST(HeadlessInput, FineControlSetsSingleKeysAndRawJoystickSamples) {
  HeadlessPlatform platform;
  platform.setKey(Key::Keypad6, true);
  platform.setKey(Key::Escape, true);
  platform.setKey(Key::Escape, false);
  // Escape was pressed and released again, so Keypad6 alone is still down: setKey changes one key
  // and leaves the others as they were.
  for (Key key : AllKeys) EXPECT_EQ(platform.keyHeld(key), key == Key::Keypad6);
  EXPECT_FALSE(platform.keyHeld(Key::Count));
  platform.setKey(Key::Count, true);  // out of range: ignored, no write past the table
  EXPECT_FALSE(platform.keyHeld(Key::Count));

  // Both axes lie one step outside the 0x4000 to 0xC000 range that setInput stays within, so a
  // sample that was clamped or recentred would fail here.
  platform.setJoystick({0x3FFF, 0xC001, 1u << 8, true});
  const JoystickSample s = platform.readJoystick();
  EXPECT_EQ(s.x, 0x3FFFu);
  EXPECT_EQ(s.y, 0xC001u);
  EXPECT_EQ(s.buttons, 256u);
  // A default sample has ok false, which puts the platform back to having no joystick.
  platform.setJoystick({});
  EXPECT_FALSE(platform.readJoystick().ok);
}

TEST(HeadlessClock, MovesOnlyWhenToldAndWrapsLikeTheTickCounter) {
  HeadlessPlatform platform;
  EXPECT_EQ(platform.nowMs(), 0u);
  EXPECT_EQ(platform.nowMs(), 0u);
  platform.advanceMs(16);
  EXPECT_EQ(platform.nowMs(), 16u);
  platform.setNowMs(0xFFFFFFF0u);
  // 0xFFFFFFF0 + 0x20 is 0x100000010, and the low 32 bits leave 0x10.
  platform.advanceMs(0x20);
  EXPECT_EQ(platform.nowMs(), 0x10u);
}

TEST(HeadlessDisplay, ShowsTheLastPresentedBufferWithoutCopyingAndCountsEveryPresent) {
  HeadlessPlatform platform;
  const size_t words = ScreenWidth * ScreenHeight;
  EXPECT_EQ(platform.presentCount(), 0);
  ASSERT_NE(platform.presented(), nullptr);
  // Sampling every 997th word keeps the check short, and since 997 is no multiple of the row width
  // the samples fall in different columns.
  for (size_t i = 0; i < words; i += 997) EXPECT_EQ(platform.presented()[i], 0u) << i;

  std::vector<uint32_t> frame(words, 0x123456);
  std::vector<uint32_t> other(words, 0x654321);
  platform.present(frame.data());
  platform.present(frame.data());  // an equal frame still counts: the caller decided to show it
  EXPECT_EQ(platform.presentCount(), 2);
  // The pointers themselves are compared, so a presented buffer has to outlive every later read
  // through presented().
  EXPECT_EQ(platform.presented(), frame.data());
  platform.present(other.data());
  EXPECT_EQ(platform.presented(), other.data());
  EXPECT_EQ(platform.presentCount(), 3);
}

TEST(HeadlessEvents, QuitComesOnceAndWaitingPassesVirtualTime) {
  HeadlessPlatform platform;
  EXPECT_EQ(platform.pollEvent(), Event::None);
  platform.requestQuit();
  EXPECT_EQ(platform.pollEvent(), Event::Quit);
  EXPECT_EQ(platform.pollEvent(), Event::None);

  platform.setNowMs(100);
  EXPECT_EQ(platform.waitEvent(17), Event::None);
  // With nothing pending the whole timeout is added to the virtual clock, 100 + 17 = 117, without
  // real waiting.
  EXPECT_EQ(platform.nowMs(), 117u);
  platform.requestQuit();
  EXPECT_EQ(platform.waitEvent(17), Event::Quit);  // an event ends the wait at once
  EXPECT_EQ(platform.nowMs(), 117u);
}

int caughtElsewhere = 0;
extern "C" void countingHandler(int) {
  ++caughtElsewhere;
}

// The counting handlers go in before the platform is built, because it must find them in place to
// put them back when it is destroyed.
TEST(HeadlessEvents, StopSignalsQuitWhileRunningAndOldHandlersComeBack) {
  struct sigaction counting = {};
  counting.sa_handler = countingHandler;
  sigemptyset(&counting.sa_mask);
  struct sigaction savedInt = {}, savedTerm = {};
  ASSERT_EQ(sigaction(SIGINT, &counting, &savedInt), 0);
  ASSERT_EQ(sigaction(SIGTERM, &counting, &savedTerm), 0);
  caughtElsewhere = 0;
  {
    HeadlessPlatform platform;
    for (int sig : {SIGTERM, SIGINT}) {
      // raise returns only after the handler has run, so the next poll can already see the quit.
      ASSERT_EQ(std::raise(sig), 0);
      EXPECT_EQ(platform.pollEvent(), Event::Quit) << sig;
      EXPECT_EQ(platform.pollEvent(), Event::None) << sig;
    }
    // Zero here means the platform's handlers replaced the counting ones rather than calling on to
    // them.
    EXPECT_EQ(caughtElsewhere, 0);
  }
  // The platform is gone by now, so each signal must reach countingHandler again, one count
  // apiece. Under the default action the raise would end the test process.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_EQ(caughtElsewhere, 2);
  // Later tests in this process get back the handlers that were installed before this one.
  sigaction(SIGINT, &savedInt, nullptr);
  sigaction(SIGTERM, &savedTerm, nullptr);
}

TEST(HeadlessMessageBox, KeepsTheTextAndWritesItToStderr) {
  HeadlessPlatform platform;
  EXPECT_EQ(platform.lastMessage(), "");
  ::testing::internal::CaptureStderr();
  platform.show("death");
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The stored text stays as given; the line break is added only to what goes to stderr.
  EXPECT_EQ(platform.lastMessage(), "death");
  EXPECT_EQ(err, "death\n");
}

}  // namespace
}  // namespace pelundario::platform
