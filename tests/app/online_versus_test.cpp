// The window's side of an online match, two of them in one process over a
// link in memory: what each shows ends equal, and the sounds each plays add
// up to those of the match run once, however many frames the corrections ran
// again.
#include "app/run/online_versus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/run/headless_run.h"
#include "game_dir.h"
#include "support/memory_link.h"

namespace pelundario::testing {
namespace {

constexpr int Delay = 2;

uint32_t frameTime(uint32_t k) {
  return k * 50 / 3;
}

// Counts the board sounds asked for, by board, and the channels stopped.
class SoundCounter final : public SoundRequests {
 public:
  std::array<int, VersusPlayers> played{};
  std::array<int, VersusPlayers> stopped{};
  int songs = 0;

  void playEffect(int) override { ADD_FAILURE() << "a board sound without its place"; }
  void playChannelText(int, const char*) override {
    ADD_FAILURE() << "a board sound without its place";
  }
  void playEffectAt(int, SoundPlace place) override { ++played[boardOf(place)]; }
  void playChannelTextAt(int, const char*, SoundPlace place) override { ++played[boardOf(place)]; }
  void playSong(const uint8_t*, size_t) override { ++songs; }
  void stopAllChannels() override {}
  bool isChannelPlaying(int) override { return false; }
  void stopChannel(int channel) override {
    ASSERT_GE(channel, 4);
    ASSERT_LT(channel, 12);
    ++stopped[channel < 8 ? 0 : 1];
  }

 private:
  static int boardOf(SoundPlace place) { return place == RightBoardSound ? 1 : 0; }
};

// A player who changes what they hold every few frames, so that the other
// side's predictions are often wrong and corrections change the sounds.
NetInput scripted(int side, uint32_t frame) {
  if (frame < Delay) return {};
  uint32_t h = (frame / 3 + 1) * 2654435761u ^ static_cast<uint32_t>(side) * 40503u;
  h ^= h >> 13;
  static constexpr NetInput Holds[] = {{MaskLeft, 0},     {MaskRight, 0}, {0, ButtonDecide},
                                       {0, ButtonSecond}, {MaskDown, 0},  {0, 0}};
  return Holds[h % (sizeof(Holds) / sizeof(Holds[0]))];
}

struct Side {
  OnlineVersus driver;
  SoundCounter sound;
  int side;
  Side(NetTransport& link, int s, uint32_t seed = seedFromClock())
      : driver(link, s == 0 ? NetSide::Left : NetSide::Right, Delay, seed), side(s) {}
  void tick(uint32_t now) { driver.tick(now, scripted(side, driver.nextInputFrame()), sound); }
};

// The same frames run once, offline: each board's sounds, and the state.
struct Offline {
  std::array<int, VersusPlayers> sounds{};
  uint64_t checksum = 0;
};
Offline runOffline(uint32_t frames, uint32_t seed) {
  VersusRunSim sim;
  sim.match.start(seed);
  Offline result;
  for (uint32_t f = 0; f < frames; ++f) {
    sim.advance(scripted(0, f), scripted(1, f));
    for (int b = 0; b < VersusPlayers; ++b) result.sounds[b] += sim.events.boards[b].soundCount;
  }
  result.checksum = sim.checksum();
  return result;
}

TEST(OnlineVersus, BothSidesShowTheSameMatchAndSoundEachFrameOnce) {
  struct Case {
    LinkShape shape;
    bool rollbacks;
  };
  int stoppedInAll = 0;
  for (const Case& c :
       {Case{{0, 0, 0}, false}, Case{{60, 15, 3}, true}, Case{{110, 30, 10}, true}}) {
    SCOPED_TRACE(::testing::Message()
                 << "delay " << c.shape.delayMs << " loss " << c.shape.lossPercent);
    MemoryLink link(c.shape, 9);
    Side host(link.end(0), 0);
    Side join(link.end(1), 1);
    host.driver.start(0);
    join.driver.start(0);
    uint32_t k = 0;
    for (; k < 1800; ++k) {
      link.setTime(frameTime(k));
      host.tick(frameTime(k));
      join.tick(frameTime(k));
    }
    // A clean link at the end, the side ahead held back, until both sides
    // stand on the same frame with nothing left predicted.
    link.setShape({0, 0, 0});
    bool settled = false;
    for (const uint32_t end = k + 600; k < end && !settled; ++k) {
      link.setTime(frameTime(k));
      const uint32_t hostFrames = host.driver.frames(), joinFrames = join.driver.frames();
      if (hostFrames <= joinFrames) host.tick(frameTime(k));
      if (joinFrames <= hostFrames) join.tick(frameTime(k));
      settled = k > 1900 && host.driver.frames() == join.driver.frames() &&
                host.driver.confirmedFrames() == host.driver.frames() &&
                join.driver.confirmedFrames() == join.driver.frames();
    }
    ASSERT_TRUE(settled);
    ASSERT_FALSE(host.driver.ended()) << host.driver.endMessage();
    ASSERT_FALSE(join.driver.ended()) << join.driver.endMessage();
    EXPECT_EQ(host.driver.stats().rollbacks > 0, c.rollbacks);
    EXPECT_EQ(join.driver.stats().rollbacks > 0, c.rollbacks);

    // The match is dealt from the host's seed on both sides.
    EXPECT_EQ(join.driver.seed(), host.driver.seed());
    const Offline offline = runOffline(host.driver.frames(), host.driver.seed());
    EXPECT_EQ(host.driver.shown().checksum(), offline.checksum);
    EXPECT_EQ(join.driver.shown().checksum(), offline.checksum);
    for (Side* s : {&host, &join}) {
      for (int b = 0; b < VersusPlayers; ++b) {
        SCOPED_TRACE(::testing::Message() << "side " << s->side << " board " << b);
        EXPECT_GT(offline.sounds[b], 50);
        // What was taken back was stopped; nothing was played twice.
        EXPECT_EQ(s->sound.played[b] - s->sound.stopped[b], offline.sounds[b]);
        if (!c.rollbacks) EXPECT_EQ(s->sound.stopped[b], 0);
        stoppedInAll += s->sound.stopped[b];
      }
    }
  }
  // Some correction took a sound back, so the stopping was put to the test.
  EXPECT_GT(stoppedInAll, 0);
}

TEST(OnlineVersus, AMatchEndedEarlySaysWhyOnTheSideThatDidNotLeave) {
  enum class Ending { PeerQuits, LinkCut, WeQuit };
  struct Case {
    Ending ending;
    const char* message;  // on the host's side
  };
  for (const Case& c : {Case{Ending::PeerQuits, "the other side left the match"},
                        Case{Ending::LinkCut, "connection lost"}, Case{Ending::WeQuit, ""}}) {
    SCOPED_TRACE(c.message);
    MemoryLink link({20, 5, 0}, 3);
    Side host(link.end(0), 0);
    Side join(link.end(1), 1);
    host.driver.start(0);
    join.driver.start(0);
    uint32_t k = 0;
    for (; k < 300; ++k) {
      link.setTime(frameTime(k));
      host.tick(frameTime(k));
      join.tick(frameTime(k));
    }
    ASSERT_TRUE(host.driver.playing());
    if (c.ending == Ending::PeerQuits) join.driver.leave(false);
    if (c.ending == Ending::LinkCut) link.cut();
    if (c.ending == Ending::WeQuit) host.driver.leave(false);
    // Within the silence allowed, and a little more.
    for (const uint32_t end = k + 6 * 60; k < end && !host.driver.ended(); ++k) {
      link.setTime(frameTime(k));
      host.tick(frameTime(k));
    }
    EXPECT_TRUE(host.driver.ended());
    EXPECT_EQ(host.driver.endMessage(), c.message);
    if (*c.message != 0) {
      const std::span<const char* const> known = onlineEndMessages();
      EXPECT_TRUE(std::any_of(known.begin(), known.end(),
                              [&](const char* m) { return host.driver.endMessage() == m; }))
          << "a message the window cannot translate";
    }
    const uint32_t framesAtEnd = host.driver.frames();
    host.tick(frameTime(k + 1));
    EXPECT_EQ(host.driver.frames(), framesAtEnd) << "no frame runs after the end";
  }
}

// A reason too long for one line of the usual letters splits at the space
// nearest its middle; one that cannot split into lines that fit takes the
// small letters. Nothing of it is lost.
TEST(OnlineVersus, AnEndMessageKeepsAllItsWords) {
  struct Case {
    std::string message;
    size_t lines;
    LetterStyle style;
  };
  const std::string unbroken(40, 'w');
  for (const Case& c : {Case{"connection lost", 1, LetterStyle::Hint},
                        Case{"keine Antwort von der anderen Seite", 2, LetterStyle::Hint},
                        Case{unbroken, 1, LetterStyle::Note},
                        Case{unbroken + " " + unbroken, 1, LetterStyle::Note}}) {
    SCOPED_TRACE(c.message);
    const MessageLines shown = onlineMessageLines(c.message);
    ASSERT_EQ(shown.lines.size(), c.lines);
    EXPECT_EQ(shown.style, c.style);
    std::string joined;
    for (const std::string& line : shown.lines) {
      if (shown.style == LetterStyle::Hint)
        EXPECT_LE(lettersWidth(line, LetterStyle::Hint), OnlineMessageWidth) << line;
      joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, c.message);
  }
}

TEST(OnlineVersus, EachMatchIsDealtFromANewSeed) {
  const uint32_t first = seedFromClock();
  const uint32_t second = seedFromClock();
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
}

// Both recordings of a match hold the same frames, whichever side leaves
// and when, with the seed the host chose: each replays offline, as
// `--headless --replay` runs it, to the match both sides played.
TEST(OnlineVersus, BothRecordingsEndAlikeAndReplayTheMatchOffline) {
  constexpr uint32_t HostSeed = 0xC0FFEEu;
  enum class Ending { HostQuits, JoinerQuits, HostQuitsOverALossyLink };
  struct Case {
    Ending ending;
    LinkShape shape;
    uint32_t leaveAt;
  };
  for (const Case& c : {Case{Ending::HostQuits, {60, 15, 3}, 500}, Case{Ending::JoinerQuits, {60, 15, 3}, 731},
                        Case{Ending::HostQuitsOverALossyLink, {110, 30, 10}, 613}}) {
    SCOPED_TRACE(::testing::Message() << "ending " << static_cast<int>(c.ending));
    GameDir dir;
    MemoryLink link(c.shape, 21);
    Side host(link.end(0), 0, HostSeed);
    Side join(link.end(1), 1, 777);
    std::string error;
    ASSERT_TRUE(host.driver.setRecording(dir.file("host.replay"), {}, error)) << error;
    ASSERT_TRUE(join.driver.setRecording(dir.file("join.replay"), {}, error)) << error;
    host.driver.start(0);
    join.driver.start(0);
    uint32_t k = 0;
    for (; k < c.leaveAt; ++k) {
      link.setTime(frameTime(k));
      host.tick(frameTime(k));
      join.tick(frameTime(k));
    }
    EXPECT_EQ(host.driver.seed(), HostSeed);
    EXPECT_EQ(join.driver.seed(), HostSeed) << "the joiner plays the host's seed";
    Side& leaver = c.ending == Ending::JoinerQuits ? join : host;
    Side& stayer = c.ending == Ending::JoinerQuits ? host : join;
    leaver.driver.leave(false);
    for (const uint32_t end = k + 120; k < end && !stayer.driver.ended(); ++k) {
      link.setTime(frameTime(k));
      stayer.tick(frameTime(k));
    }
    ASSERT_TRUE(stayer.driver.ended());
    ASSERT_TRUE(host.driver.finish(error)) << error;
    ASSERT_TRUE(join.driver.finish(error)) << error;
    const std::string recorded = readText(dir.file("host.replay"));
    EXPECT_EQ(readText(dir.file("join.replay")), recorded) << "the two recordings differ";
    EXPECT_EQ(recorded.rfind("versus\nseed 12648430\n", 0), 0u) << recorded.substr(0, 40);

    Replay replay;
    ASSERT_TRUE(Replay::parse(recorded, replay, error)) << error;
    EXPECT_GT(replay.length(), c.leaveAt - 60);
    EXPECT_LE(replay.length(), leaver.driver.frames() + Delay);
    HeadlessRun offline(replay);
    offline.runFrames(replay.length());
    // The same frames through the rollback's own match, from the host's seed.
    VersusRunSim sim;
    sim.match.start(HostSeed);
    for (uint64_t f = 1; f <= replay.length(); ++f) {
      const ReplayFrame in = replay.frame(f);
      sim.advance({static_cast<uint8_t>(in.directionMask), static_cast<uint32_t>(in.buttons)},
                  {static_cast<uint8_t>(in.directionMask2), static_cast<uint32_t>(in.buttons2)});
    }
    const VersusMatch& played = offline.game().versus();
    EXPECT_EQ(played.seed(), HostSeed);
    for (int b = 0; b < VersusPlayers; ++b) {
      const Puzzle& there = played.board(b).puzzle;
      const Puzzle& here = sim.match.board(b).puzzle;
      EXPECT_EQ(there.generator().state, here.generator().state) << "board " << b;
      EXPECT_EQ(there.match().vars().score, here.match().vars().score) << "board " << b;
      EXPECT_EQ(std::memcmp(&there.playfield(), &here.playfield(), sizeof(Playfield)), 0) << "board " << b;
    }
  }
}

}  // namespace
}  // namespace pelundario::testing

namespace pelundario::testing {
namespace {

// Two whole games, each as its window runs it (headless platform), play an
// online match over a bad link: once both stand on the same confirmed frame
// their pictures are the same, pixel for pixel.
TEST(OnlineVersusGame, BothWindowsEndWithTheSamePicture) {
  GameDir dir;
  MemoryLink link({60, 15, 3}, 11);
  HeadlessRun host{Replay{}};
  HeadlessRun join{Replay{}};
  ASSERT_TRUE(host.runFrame(ReplayFrame{}));  // the loading frame
  ASSERT_TRUE(join.runFrame(ReplayFrame{}));
  std::string error;
  ASSERT_TRUE(
      host.game().startOnline(link.end(0), NetSide::Left, true, {"UDP PORT 7650"}, "", error));
  ASSERT_TRUE(
      join.game().startOnline(link.end(1), NetSide::Right, false, {"localhost:7650"}, "", error));
  auto frameOf = [](HeadlessRun& run, int side) {
    const OnlineVersus* online = run.game().onlineMatch();
    const NetInput in = scripted(side, online->nextInputFrame());
    ReplayFrame f;
    f.directionMask = in.directionMask;
    f.buttons = static_cast<int32_t>(in.buttons);
    return f;
  };
  uint32_t k = 0;
  for (; k < 1200; ++k) {
    link.setTime(frameTime(k));
    ASSERT_TRUE(host.runFrame(frameOf(host, 0)));
    ASSERT_TRUE(join.runFrame(frameOf(join, 1)));
  }
  link.setShape({0, 0, 0});
  bool settled = false;
  for (const uint32_t end = k + 600; k < end && !settled; ++k) {
    link.setTime(frameTime(k));
    const OnlineVersus& h = *host.game().onlineMatch();
    const OnlineVersus& j = *join.game().onlineMatch();
    const uint32_t hostFrames = h.frames(), joinFrames = j.frames();
    // The side ahead is held back by running no frame of the window.
    if (hostFrames <= joinFrames) ASSERT_TRUE(host.runFrame(frameOf(host, 0)));
    if (joinFrames <= hostFrames) ASSERT_TRUE(join.runFrame(frameOf(join, 1)));
    settled = k > 1300 && h.frames() == j.frames() && h.confirmedFrames() == h.frames() &&
              j.confirmedFrames() == j.frames();
  }
  ASSERT_TRUE(settled);
  EXPECT_GT(host.game().onlineMatch()->stats().rollbacks, 0u);
  EXPECT_EQ(host.game().onlineMatch()->shown().checksum(),
            join.game().onlineMatch()->shown().checksum());
  const uint32_t* a = host.game().screen().backBuffer();
  const uint32_t* b = join.game().screen().backBuffer();
  const size_t pixels = size_t{640} * 360;
  EXPECT_TRUE(std::equal(a, a + pixels, b)) << "the two windows show different pictures";
  EXPECT_FALSE(std::all_of(a, a + pixels, [&](uint32_t p) { return p == a[0]; }))
      << "nothing drawn";
}

// The count-in marks this player's own board, and only there: the two
// windows differ under the count-in's numbers alone, each on its own side.
TEST(OnlineVersusGame, TheCountInMarksThePlayersOwnBoard) {
  GameDir dir;
  MemoryLink link({0, 0, 0}, 5);
  HeadlessRun host{Replay{}};
  HeadlessRun join{Replay{}};
  ASSERT_TRUE(host.runFrame(ReplayFrame{}));
  ASSERT_TRUE(join.runFrame(ReplayFrame{}));
  std::string error;
  ASSERT_TRUE(host.game().startOnline(link.end(0), NetSide::Left, true, {}, "", error));
  ASSERT_TRUE(join.game().startOnline(link.end(1), NetSide::Right, false, {}, "", error));
  bool counting = false;
  for (uint32_t k = 0; k < 60 && !counting; ++k) {
    link.setTime(frameTime(k));
    ASSERT_TRUE(host.runFrame(ReplayFrame{}));
    ASSERT_TRUE(join.runFrame(ReplayFrame{}));
    const OnlineVersus& h = *host.game().onlineMatch();
    const OnlineVersus& j = *join.game().onlineMatch();
    counting = h.playing() && j.playing() && h.frames() == j.frames() &&
               h.match().phase() == VersusPhase::CountIn && h.confirmedFrames() == h.frames() &&
               j.confirmedFrames() == j.frames();
  }
  ASSERT_TRUE(counting);
  const uint32_t* a = host.game().screen().backBuffer();
  const uint32_t* b = join.game().screen().backBuffer();
  // Which board's mark area holds a difference, and whether any lies elsewhere.
  std::array<bool, VersusPlayers> marked{};
  bool elsewhere = false;
  for (int y = 0; y < 360; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (a[y * 640 + x] == b[y * 640 + x]) continue;
      bool inMark = false;
      for (int side = 0; side < VersusPlayers; ++side) {
        const ScreenPoint label = VersusLayouts[side].label;
        if (std::abs(x - label.x) < 64 && y > label.y + 12 && y < label.y + 56)
          inMark = marked[side] = true;
      }
      elsewhere = elsewhere || !inMark;
    }
  }
  EXPECT_TRUE(marked[0]) << "the host's board is not marked";
  EXPECT_TRUE(marked[1]) << "the joiner's board is not marked";
  EXPECT_FALSE(elsewhere) << "the windows differ beyond the marks";
}

}  // namespace
}  // namespace pelundario::testing
