// The windowed main loop on the headless platform, whose event wait lets
// virtual time pass: frames keep their schedule, the loop sleeps instead of
// spinning, a repaint request shows the picture again, a quit ends it; on a
// platform that hears every key as it comes, frames that only wait for a
// press are slept through without any frame reading or showing otherwise.
#include "app/shell/event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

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

// Keys that reach the game through a window system that hears them as they
// come: each arrival is a key going down or up at a virtual time. As with
// SDL, it reaches the keyboard state only when the system is asked (a pump,
// a wait); a sleep until input only notices that something came.
struct Arrival {
  uint32_t atMs;
  platform::Key key;
  bool down;
};

class HeardEvents final : public platform::EventSource {
 public:
  HeardEvents(platform::HeadlessPlatform& platform, std::vector<Arrival> arrivals,
              uint32_t sleepLimitMs)
      : platform_(platform), arrivals_(std::move(arrivals)), sleepLimitMs_(sleepLimitMs) {}

  platform::Event pollEvent() override { return platform_.pollEvent(); }
  void pumpEvents() override { takeArrived(); }
  platform::Event waitEvent(uint32_t timeoutMs) override {
    ++sleeps;
    takeArrived();
    if (const platform::Event queued = platform_.pollEvent(); queued != platform::Event::None) {
      return queued;
    }
    platform_.advanceMs(std::min(timeoutMs, msUntilArrival()));
    takeArrived();
    return platform_.pollEvent();
  }
  bool sleepUntilInput(uint32_t timeoutMs) override {
    ++sleeps;
    ++dozes;
    const uint32_t untilArrival = msUntilArrival();
    platform_.advanceMs(std::min(timeoutMs, untilArrival));
    return untilArrival <= timeoutMs;
  }
  uint32_t inputSleepLimitMs() override { return sleepLimitMs_; }

  int sleeps = 0;  // waits and sleeps: the times the loop was put to sleep
  int dozes = 0;

 private:
  uint32_t msUntilArrival() const {
    if (next_ == arrivals_.size()) return std::numeric_limits<uint32_t>::max();
    const uint32_t at = arrivals_[next_].atMs;
    return at > platform_.nowMs() ? at - platform_.nowMs() : 0;
  }
  void takeArrived() {
    while (next_ < arrivals_.size() && arrivals_[next_].atMs <= platform_.nowMs()) {
      const Arrival& a = arrivals_[next_++];
      platform_.setKey(a.key, a.down);
      platform_.queueEvent(a.down ? platform::Event::Press : platform::Event::Other);
    }
  }

  platform::HeadlessPlatform& platform_;
  std::vector<Arrival> arrivals_;
  size_t next_ = 0;
  uint32_t sleepLimitMs_;
};

// What one frame read and left behind.
struct FrameSeen {
  uint64_t frame;
  GameState state;
  int selectedMode;
  int direction;
  int buttons;
  bool demo;
  bool operator==(const FrameSeen&) const = default;
};

struct Session {
  std::vector<FrameSeen> seen;
  std::vector<uint32_t> ranAtMs;
  int sleepsOnIdleTitle = 0;  // between 12 s and 36 s
  int dozes = 0;
};

constexpr uint32_t SessionEndMs = 50000;

// A session at the keyboard, the same keys at the same times, on a platform
// that may or may not sleep until input.
Session playSession(uint32_t sleepLimitMs, bool attract) {
  using platform::Key;
  GameDir dir;
  platform::HeadlessPlatform platform;
  platform::FileWriter writer;
  Game game{PlatformServices{platform, platform, platform, platform, writer, nullptr}};
  if (attract) game.attract().enable();
  HeardEvents events{platform,
                     {
                         {5003, Key::Down, true},   // the cursor to row 1,
                         {5090, Key::Down, false},  //
                         {7010, Key::Down, true},   // to row 2, held through several frames,
                         {7205, Key::Down, false},  //
                         {9001, Key::Up, true},     // and back to row 1
                         {9040, Key::Up, false},    //
                         {42007, Key::Q, true},     // a key the game does not read ends the demo
                         {42100, Key::Q, false},    //
                         {46011, Key::Z, true},     // and a game starts
                         {46080, Key::Z, false},    //
                     },
                     sleepLimitMs};
  EventLoop loop{events, game};
  Session session;
  int sleepsAt12s = 0;
  loop.setAfterFrame([&](uint64_t frame) {
    const FrameInput input = game.input().frame();
    session.seen.push_back({frame, game.flow().gameState, game.flow().selectedMode,
                            static_cast<int>(input.direction), input.buttons,
                            game.attract().playing()});
    session.ranAtMs.push_back(platform.nowMs());
    if (platform.nowMs() < 12000) sleepsAt12s = events.sleeps;
    if (platform.nowMs() < 36000) session.sleepsOnIdleTitle = events.sleeps - sleepsAt12s;
    if (platform.nowMs() >= SessionEndMs) platform.requestQuit();
  });
  game.openWindow();
  loop.run();
  game.closeWindow();
  session.dozes = events.dozes;
  return session;
}

class QuietFrames : public ::testing::TestWithParam<bool> {};

TEST_P(QuietFrames, SleepingThroughThemChangesNothingAnyFrameReadsOrShows) {
  const bool attract = GetParam();
  const Session awake = playSession(0, attract);
  const Session dozing = playSession(250, attract);

  ASSERT_EQ(awake.dozes, 0);
  ASSERT_GT(dozing.dozes, 0);
  // The session covers what it means to: the cursor moved, a demo played
  // (30 s after the last key) and ended, and a game began.
  auto any = [&](auto test) { return std::any_of(awake.seen.begin(), awake.seen.end(), test); };
  EXPECT_EQ(any([](const FrameSeen& f) { return f.demo; }), attract);
  EXPECT_TRUE(any([](const FrameSeen& f) { return f.state == GameState::Playing; }));
  EXPECT_TRUE(any([](const FrameSeen& f) { return f.selectedMode == 1; }));

  // Every frame read the same input and left the same state.
  ASSERT_EQ(dozing.seen, awake.seen);
  // A frame that read or did something new ran on time; only frames that
  // changed nothing were slept through and run late.
  for (size_t i = 1; i < awake.seen.size(); ++i) {
    FrameSeen before = awake.seen[i - 1];
    before.frame = awake.seen[i].frame;
    if (awake.seen[i] == before) continue;
    EXPECT_EQ(dozing.ranAtMs[i], awake.ranAtMs[i]) << "frame " << awake.seen[i].frame;
  }
  // On the idle title the loop sleeps a few times a second, not sixty.
  EXPECT_GE(awake.sleepsOnIdleTitle, 24 * 60);
  EXPECT_LE(dozing.sleepsOnIdleTitle, 24 * 5);
}

INSTANTIATE_TEST_SUITE_P(AttractMode, QuietFrames, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "On" : "Off";
                         });

using SetUp = std::function<void(Game&, platform::HeadlessPlatform&)>;

// Frames that only wait for a press, game by game. Each case starts from the
// title after its first frame, with nothing held.
struct QuietCase {
  const char* name;
  SetUp setUp;
  int expected;  // Never: as many as there may be
};
constexpr int Never = std::numeric_limits<int>::max();
void PrintTo(const QuietCase& c, std::ostream* os) {
  *os << c.name;
}

class QuietFrameCount : public ::testing::TestWithParam<QuietCase> {};

// Runs frames with nothing changed but the clock.
void runFrames(Game& game, platform::HeadlessPlatform& platform, int frames) {
  for (int i = 0; i < frames; ++i) {
    platform.advanceMs(game.msUntilNextFrame());
    game.frameTick();
  }
}

TEST_P(QuietFrameCount, IsWhatTheNextFramesCanDoWithoutAPress) {
  GameDir dir;
  platform::HeadlessPlatform platform;
  platform::FileWriter writer;
  Game game{PlatformServices{platform, platform, platform, platform, writer, nullptr}};
  game.openWindow();
  runFrames(game, platform, 3);  // loading, the title's entry, one title frame
  ASSERT_EQ(game.flow().gameState, GameState::Title);
  GetParam().setUp(game, platform);
  EXPECT_EQ(game.framesAwaitingPress(), GetParam().expected);
  game.closeWindow();
}

using platform::Key;

// Each key held for one frame, then so many frames with nothing held.
struct Press {
  Key key;
  int framesAfter;
};
SetUp pressing(std::vector<Press> presses) {
  return [presses](Game& game, platform::HeadlessPlatform& platform) {
    for (const Press& press : presses) {
      platform.setKey(press.key, true);
      runFrames(game, platform, 1);
      platform.setKey(press.key, false);
      runFrames(game, platform, press.framesAfter);
    }
  };
}
SetUp holding(Key key) {
  return [key](Game& game, platform::HeadlessPlatform& platform) {
    platform.setKey(key, true);
    runFrames(game, platform, 1);
  };
}
// With the attract mode on, so many idle title frames.
SetUp attractAfter(int frames) {
  return [frames](Game& game, platform::HeadlessPlatform& platform) {
    game.attract().enable();
    runFrames(game, platform, frames);
  };
}
const std::vector<Press> ToRanking = {{Key::Down, 1}, {Key::Down, 1}, {Key::Down, 1}, {Key::Z, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, QuietFrameCount,
    ::testing::Values(
        QuietCase{"IdleTitle", [](Game&, platform::HeadlessPlatform&) {}, Never},
        QuietCase{"IdleTitleBeforeADemo", attractAfter(100), AttractIdleFrames - 1 - 100},
        QuietCase{"TheFrameThatStartsTheDemoIsNotQuiet", attractAfter(AttractIdleFrames - 1), 0},
        QuietCase{"ADemoAskedForAtOnce",
                  [](Game& game, platform::HeadlessPlatform&) {
                    game.attract().enable();
                    game.attract().startAtOnce();
                  },
                  0},
        QuietCase{"AKeyTheGameDoesNotReadHeld", holding(Key::Q), 0},
        QuietCase{"TheMuteKeyHeld", holding(Key::M), 0},
        QuietCase{"AStickButtonHeld",
                  [](Game& game, platform::HeadlessPlatform& platform) {
                    platform.setInput(0, 1);
                    runFrames(game, platform, 1);
                  },
                  0},
        QuietCase{"TheOptionsScreen", pressing({{Key::F1, 2}}), 0},
        QuietCase{"ThePlay", pressing({{Key::Z, 10}}), 0},
        QuietCase{"ThePauseAfterItsEntry", pressing({{Key::Z, 10}, {Key::Escape, 1}}), Never},
        QuietCase{"TheRankingOnItsEntry", pressing(ToRanking), 0},
        QuietCase{"TheRankingAfterItsEntry",
                  [](Game& game, platform::HeadlessPlatform& platform) {
                    pressing(ToRanking)(game, platform);
                    runFrames(game, platform, 1);
                  },
                  Never},
        QuietCase{"AReplayThatDrivesTheNextFrame",
                  [](Game& game, platform::HeadlessPlatform&) {
                    static const Replay replay = [] {
                      Replay r;
                      for (int i = 0; i < 600; ++i) r.append(ReplayFrame{0, 0});
                      return r;
                    }();
                    game.feedReplay(&replay);
                  },
                  0}),
    [](const ::testing::TestParamInfo<QuietCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pelundario::testing
