// Leaving the window (focus lost, minimised) pauses a game in play exactly
// as an Escape press would, and does nothing anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/run/trace.h"
#include "game_dir.h"
#include "game_driver.h"

namespace pelundario::testing {
namespace {

// Into a game, a second of play with nothing held.
void startPlaying(GameDriver& d) {
  d.toTitle();
  d.choose(0);
  d.hold(60, 0, 0);
}

struct LeftCase {
  const char* name;
  int heldButtons;  // what the player holds from before leaving on
  // What a player who stays would have to press for the same game: the
  // samples of the frames until the game is paused.
  std::vector<int> sameAsPressing;
};

class LeavingThePlay : public ::testing::TestWithParam<LeftCase> {
 protected:
  GameDir dir_;
};

TEST_P(LeavingThePlay, PausesAsEscapeDoes) {
  const LeftCase& c = GetParam();
  GameDriver left;
  GameDriver pressed;
  for (GameDriver* d : {&left, &pressed}) {
    startPlaying(*d);
    if (c.heldButtons == ButtonPause) {
      // Paused and resumed with Escape, which stays held.
      d->press(ButtonPause);
      d->hold(1, 0, ButtonPause);
      ASSERT_EQ(d->state(), GameState::Playing);
    }
    d->hold(3, MaskLeft, c.heldButtons);
  }

  left.game().windowLeft();
  for (size_t i = 0; i < c.sameAsPressing.size(); ++i) {
    left.hold(1, MaskLeft, c.heldButtons);
    pressed.hold(1, MaskLeft, c.sameAsPressing[i]);
    EXPECT_EQ(left.state(),
              i + 1 < c.sameAsPressing.size() ? GameState::Playing : GameState::Paused)
        << "after frame " << i + 1 << " of leaving";
    ASSERT_EQ(traceWithoutFrame(left), traceWithoutFrame(pressed)) << "frame " << i + 1;
  }
  // Paused for good once "PAUSE" is up: a second of holding changes
  // nothing, the picture included; the same Escape press then resumes both.
  for (GameDriver* d : {&left, &pressed}) d->hold(1, 0, 0);
  const std::vector<uint32_t> picture(
      left.game().screen().backBuffer(),
      left.game().screen().backBuffer() + platform::ScreenWidth * platform::ScreenHeight);
  for (GameDriver* d : {&left, &pressed}) {
    d->hold(60, MaskDown, ButtonSecond);
    EXPECT_EQ(d->state(), GameState::Paused);
  }
  EXPECT_TRUE(std::equal(picture.begin(), picture.end(), left.game().screen().backBuffer()));
  for (GameDriver* d : {&left, &pressed}) {
    d->press(ButtonPause);
    d->hold(30, 0, 0);
    EXPECT_EQ(d->state(), GameState::Playing);
  }
  EXPECT_EQ(traceWithoutFrame(left), traceWithoutFrame(pressed));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingThePlay,
    ::testing::Values(LeftCase{"NothingHeld", 0, {ButtonPause}},
                      // The held turn button is no press; Escape alone replaces it.
                      LeftCase{"TurnButtonHeld", ButtonDecide, {ButtonPause}},
                      // Escape still held from the resume: released first, then pressed.
                      LeftCase{"EscapeHeld", ButtonPause, {0, ButtonPause}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeavingTheWindow, ChangesNothingOutsideThePlay) {
  GameDir dir;
  GameDriver left;
  GameDriver stayed;
  const auto both = [&](auto step) {
    step(left);
    step(stayed);
  };
  // On the title, then on into a game that must not pause later.
  both([](GameDriver& d) { d.toTitle(); });
  left.game().windowLeft();
  both([](GameDriver& d) {
    d.hold(5, 0, 0);
    d.choose(0);
    d.hold(30, 0, 0);
  });
  EXPECT_EQ(left.state(), GameState::Playing);
  EXPECT_EQ(traceWithoutFrame(left), traceWithoutFrame(stayed));

  // While paused it stays paused, and resumes on one press as always.
  both([](GameDriver& d) { d.press(ButtonPause); });
  left.game().windowLeft();
  both([](GameDriver& d) {
    d.hold(10, 0, 0);
    d.press(ButtonPause);
    d.hold(10, 0, 0);
  });
  EXPECT_EQ(left.state(), GameState::Playing);
  EXPECT_EQ(traceWithoutFrame(left), traceWithoutFrame(stayed));
}

TEST(LeavingTheWindow, DoesNotPauseAReplay) {
  GameDir dir;
  GameDriver d;
  startPlaying(d);
  // A replay that goes on well past the frames below drives the game now.
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse("100000 0 0\n", replay, error)) << error;
  d.game().feedReplay(&replay);
  d.game().windowLeft();
  d.hold(30, 0, 0);
  EXPECT_EQ(d.state(), GameState::Playing);
}

}  // namespace
}  // namespace pelundario::testing
