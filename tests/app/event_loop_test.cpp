// The windowed main loop on the headless platform, whose event wait lets
// virtual time pass: frames keep their schedule, the loop sleeps instead of
// spinning, a repaint request shows the picture again, a quit ends it.
#include "app/event_loop.h"

#include <gtest/gtest.h>

#include "game_dir.h"
#include "platform/headless/headless_platform.h"

namespace pelundario::testing {
namespace {

// The platform's events, counted, with one event that the test can queue.
class ScriptedEvents final : public platform::EventSource {
 public:
  explicit ScriptedEvents(platform::HeadlessPlatform& platform) : platform_(platform) {}
  platform::Event pollEvent() override {
    ++polls;
    if (queued != platform::Event::None) {
      const platform::Event e = queued;
      queued = platform::Event::None;
      return e;
    }
    return platform_.pollEvent();
  }
  platform::Event waitEvent(uint32_t timeoutMs) override {
    ++waits;
    return platform_.waitEvent(timeoutMs);
  }
  void pumpEvents() override { ++pumps; }
  platform::Event queued = platform::Event::None;
  int polls = 0;
  int waits = 0;
  int pumps = 0;

 private:
  platform::HeadlessPlatform& platform_;
};

class EventLoopTest : public ::testing::Test {
 protected:
  GameDir dir_;
  platform::HeadlessPlatform platform_;
  platform::FileWriter writer_;
  Game game_{PlatformServices{platform_, platform_, platform_, platform_, writer_, nullptr}};
  ScriptedEvents events_{platform_};
  EventLoop loop_{events_, game_};

  void SetUp() override { game_.openWindow(); }
  void TearDown() override { game_.closeWindow(); }
};

TEST_F(EventLoopTest, FramesKeepTheirScheduleAndTheLoopSleepsBetweenThem) {
  constexpr uint64_t Frames = 600;  // ten seconds
  uint32_t lastFrameMs = 0;
  loop_.setAfterFrame([&](uint64_t frame) {
    lastFrameMs = platform_.nowMs();
    if (frame == Frames) events_.queued = platform::Event::Quit;
  });
  loop_.run();
  EXPECT_EQ(game_.framesRun(), Frames);
  EXPECT_EQ(lastFrameMs, 16u + (Frames - 1) * 50 / 3) << "frame 600 runs at its due time";
  // One wait per frame and the odd extra pass: no spinning on the clock,
  // and the system is asked for events once per frame, by the wait.
  EXPECT_LE(events_.waits, static_cast<int>(Frames) + 2);
  EXPECT_LE(events_.waits + events_.pumps, static_cast<int>(Frames) + 2);
  EXPECT_LE(events_.polls, 2 * static_cast<int>(Frames) + 4);
}

TEST_F(EventLoopTest, LateFramesRunBackToBackAskingTheSystemOnceEach) {
  // Frame 10 runs at 166 ms; held up for a second, frames 11 to 70 are all
  // due at once (frame 70 falls due at 1166 ms, frame 71 at 1182).
  int pumpsAt10 = 0;
  int waitsAt10 = 0;
  loop_.setAfterFrame([&](uint64_t frame) {
    if (frame == 10) {
      platform_.advanceMs(1000);
      pumpsAt10 = events_.pumps;
      waitsAt10 = events_.waits;
    }
    if (frame == 70) {
      EXPECT_EQ(events_.pumps - pumpsAt10, 60) << "one pump for each late frame";
      EXPECT_EQ(events_.waits, waitsAt10) << "no wait while frames are due";
      EXPECT_EQ(platform_.nowMs(), 1166u) << "no time passed while catching up";
    }
    if (frame == 72) events_.queued = platform::Event::Quit;
  });
  loop_.run();
  EXPECT_EQ(game_.framesRun(), 72u);
  EXPECT_GT(events_.waits, waitsAt10) << "back to waiting once caught up";
}

TEST_F(EventLoopTest, RepaintShowsTheBackBufferAgainWithoutAFrame) {
  int presentsBefore = 0;
  uint64_t framesBefore = 0;
  loop_.setAfterFrame([&](uint64_t frame) {
    if (frame == 30) {
      // The title presents every frame; take the count just before the repaint.
      events_.queued = platform::Event::Repaint;
      presentsBefore = platform_.presentCount();
      framesBefore = game_.framesRun();
    }
    if (frame == 31) events_.queued = platform::Event::Quit;
  });
  loop_.setBeforeFrame([&](uint64_t frame) {
    if (frame == 31) {
      EXPECT_EQ(platform_.presentCount(), presentsBefore + 1);
      EXPECT_EQ(game_.framesRun(), framesBefore);
    }
  });
  loop_.run();
  EXPECT_EQ(game_.framesRun(), 31u);
}

TEST_F(EventLoopTest, QuitEndsTheLoopBeforeAnotherFrame) {
  loop_.setAfterFrame([&](uint64_t frame) {
    if (frame == 5) events_.queued = platform::Event::Quit;
  });
  loop_.run();
  EXPECT_EQ(game_.framesRun(), 5u);
}

TEST_F(EventLoopTest, LeavingTheWindowPausesOnlyAGameInPlay) {
  GameState onTitle = GameState::Loading;
  GameState afterLeaving = GameState::Loading;
  loop_.setAfterFrame([&](uint64_t frame) {
    // Left on the title, then Z for a game, left again a second into it.
    if (frame == 20) events_.queued = platform::Event::Left;
    if (frame == 22) onTitle = game_.flow().gameState;
    platform_.setInput(0, frame == 30 ? ButtonDecide : 0);
    if (frame == 100) {
      ASSERT_EQ(game_.flow().gameState, GameState::Playing);
      events_.queued = platform::Event::Left;
    }
    if (frame == 102) {
      afterLeaving = game_.flow().gameState;
      events_.queued = platform::Event::Quit;
    }
  });
  loop_.run();
  EXPECT_EQ(onTitle, GameState::Title);
  EXPECT_EQ(afterLeaving, GameState::Paused);
}

TEST_F(EventLoopTest, APressOfAKeyTheGameDoesNotReadEndsADemo) {
  game_.attract().enable();
  game_.attract().startAtOnce();
  bool playedBeforePress = false, playedAfterPress = true;
  loop_.setAfterFrame([&](uint64_t frame) {
    if (frame == 60) {
      playedBeforePress = game_.attract().playing();
      events_.queued = platform::Event::Press;
    }
    if (frame == 61) playedAfterPress = game_.attract().playing();
    if (frame == 62) events_.queued = platform::Event::Quit;
  });
  loop_.run();
  EXPECT_TRUE(playedBeforePress);
  EXPECT_FALSE(playedAfterPress);
  EXPECT_EQ(game_.flow().gameState, GameState::Title);
}

}  // namespace
}  // namespace pelundario::testing
