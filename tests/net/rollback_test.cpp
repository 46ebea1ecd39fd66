// Two sides of an online match over a link in memory, each running a small
// match of its own: what both confirm must be what one machine running both
// players' inputs computes, however the link delays, reorders and loses.
#include "net/online_match.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/memory_link.h"

namespace pelundario {
namespace {

// A match small enough to reason about: every input changes the state in a
// way no other order of inputs would, so any input used wrongly shows.
struct ToyMatch {
  uint64_t state = 1469598103934665603ull;
  uint32_t frames = 0;
  void advance(const NetInput& left, const NetInput& right) {
    for (uint64_t v : {uint64_t{left.directionMask}, uint64_t{left.buttons}, uint64_t{right.directionMask} << 7,
                       uint64_t{right.buttons} << 3}) {
      state = (state ^ v) * 1099511628211ull;
    }
    ++frames;
  }
  uint64_t checksum() const { return state; }
};

// Scripted players: a new input every few frames, different on each side.
NetInput scripted(int side, uint32_t frame) {
  const uint32_t phase = frame / (side == 0 ? 7u : 11u);
  return {static_cast<uint8_t>((phase * (side + 3)) % 16), (phase % 3 == 0) ? 4u : (phase % 5 == 0 ? 256u : 0u)};
}

HelloPacket hello(uint8_t delay = 2) { return {NetProtocolVersion, "1.0.0", 42, delay}; }

struct Side {
  Side(NetTransport& transport, NetSide side, HelloPacket ours = hello())
      : match(transport, ours, ToyMatch{}, side), index(side == NetSide::Left ? 0 : 1) {
    match.setConfirmObserver([this](uint32_t frame, const ToyMatch& after, NetInput left, NetInput right) {
      EXPECT_EQ(frame, confirmed.size());
      confirmed.push_back(after.checksum());
      inputs.push_back({left, right});
    });
    match.setFrameObserver([this](uint32_t, ToyMatch&, bool rerun) { reruns += rerun ? 1 : 0; });
    match.setKeptObserver([this](uint32_t frame, NetInput left, NetInput right) {
      EXPECT_EQ(frame, kept.size());
      kept.push_back({left, right});
    });
  }
  void tick(uint32_t nowMs) {
    const RollbackStep step = match.tick(nowMs, scripted(index, sampled));
    if (step.advanced) ++sampled;
  }

  OnlineMatch<ToyMatch> match;
  int index;
  uint32_t sampled = 0;
  uint64_t reruns = 0;
  std::vector<uint64_t> confirmed;
  std::vector<std::pair<NetInput, NetInput>> inputs;
  std::vector<std::pair<NetInput, NetInput>> kept;
};

// The window's clock: 16/17/17 ms frames.
uint32_t frameTime(uint32_t frame) { return frame * 50 / 3; }

void run(MemoryLink& link, Side& a, Side& b, uint32_t windowFrames) {
  a.match.start(0);
  b.match.start(0);
  for (uint32_t k = 0; k < windowFrames && !a.match.ended() && !b.match.ended(); ++k) {
    link.setTime(frameTime(k));
    a.tick(frameTime(k));
    b.tick(frameTime(k));
  }
}

// What one machine running both players computes: the offline trace.
std::vector<uint64_t> offline(const std::vector<std::pair<NetInput, NetInput>>& inputs) {
  ToyMatch m;
  std::vector<uint64_t> out;
  for (const auto& [left, right] : inputs) {
    m.advance(left, right);
    out.push_back(m.checksum());
  }
  return out;
}

TEST(OnlineMatch, BothSidesConfirmTheOfflineMatchOverABadLink) {
  struct Case {
    LinkShape shape;
    uint8_t delay;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0},
      {{60, 15, 3}, 2},
      {{60, 15, 3}, 0},
      {{120, 40, 10}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shape.delayMs << " ms +- " << c.shape.jitterMs << ", loss "
                                      << c.shape.lossPercent << "%, delay " << int{c.delay});
    MemoryLink link(c.shape, 7);
    Side a(link.end(0), NetSide::Left, hello(c.delay));
    Side b(link.end(1), NetSide::Right, hello(c.delay));
    run(link, a, b, 3600);
    EXPECT_FALSE(a.match.ended()) << a.match.peer().endMessage();
    EXPECT_FALSE(b.match.ended()) << b.match.peer().endMessage();
    ASSERT_GT(a.confirmed.size(), 3000u);
    const size_t both = std::min(a.confirmed.size(), b.confirmed.size());
    EXPECT_EQ(std::vector<uint64_t>(a.confirmed.begin(), a.confirmed.begin() + both),
              std::vector<uint64_t>(b.confirmed.begin(), b.confirmed.begin() + both));
    EXPECT_EQ(a.confirmed, offline(a.inputs));
    for (size_t f = 0; f < both; ++f) {
      // Each side's own column is what its player did, after the input delay.
      const NetInput none{};
      ASSERT_EQ(a.inputs[f].first, f < c.delay ? none : scripted(0, static_cast<uint32_t>(f - c.delay))) << f;
      ASSERT_EQ(b.inputs[f].second, f < c.delay ? none : scripted(1, static_cast<uint32_t>(f - c.delay))) << f;
    }
    if (c.shape.delayMs > 0) {
      // Which side corrects depends on which of them the link favours; over
      // a slow link the match as a whole must have.
      EXPECT_GT(a.match.stats().rollbacks + b.match.stats().rollbacks, 0u);
      EXPECT_GT(a.reruns + b.reruns, 0u);
    }
    EXPECT_LE(a.match.stats().longestRollback, MaxRollbackFrames);
  }
}

TEST(OnlineMatch, ASideTooFarAheadWaitsInsteadOfPredictingMore) {
  MemoryLink link({300, 0, 0}, 3);  // 18 frames each way
  Side a(link.end(0), NetSide::Left);
  Side b(link.end(1), NetSide::Right);
  run(link, a, b, 600);
  EXPECT_GT(a.match.stats().framesWaited, 0u);
  EXPECT_LE(a.match.stats().longestRollback, MaxRollbackFrames);
  EXPECT_LE(a.match.rollback().frames() - a.match.rollback().remoteKnownUntil(),
            static_cast<uint32_t>(MaxRollbackFrames));
  EXPECT_EQ(a.confirmed, offline(a.inputs));
}

TEST(OnlineMatch, DifferentRulesOrVersionsRefuseTheMatchOnBothSides) {
  struct Case {
    HelloPacket theirs;
    const char* says;
  };
  const Case cases[] = {
      {{NetProtocolVersion + 1, "1.0.0", 42, 2}, "protocol"},
      {{NetProtocolVersion, "1.0.1", 42, 2}, "1.0.1"},
      {{NetProtocolVersion, "1.0.0", 43, 2}, "different rules"},
  };
  for (const Case& c : cases) {
    MemoryLink link({30, 0, 0});
    Side a(link.end(0), NetSide::Left);
    Side b(link.end(1), NetSide::Right, c.theirs);
    run(link, a, b, 120);
    EXPECT_TRUE(a.match.ended());
    EXPECT_TRUE(b.match.ended());
    EXPECT_NE(a.match.peer().endMessage().find(c.says), std::string::npos) << a.match.peer().endMessage();
    EXPECT_EQ(a.match.rollback().frames(), 0u);
    EXPECT_EQ(b.match.rollback().frames(), 0u);
  }
}

TEST(OnlineMatch, ASilentOrVanishedPeerEndsTheMatchAsConnectionLost) {
  MemoryLink link({20, 0, 0});
  Side a(link.end(0), NetSide::Left);
  Side b(link.end(1), NetSide::Right);
  a.match.start(0);
  b.match.start(0);
  uint32_t k = 0;
  for (; k < 300; ++k) {
    link.setTime(frameTime(k));
    a.tick(frameTime(k));
    b.tick(frameTime(k));
  }
  ASSERT_FALSE(a.match.ended());
  const uint32_t silentFrom = frameTime(k);
  for (; !a.match.ended() && k < 2000; ++k) {  // b is gone without a word
    link.setTime(frameTime(k));
    a.tick(frameTime(k));
  }
  EXPECT_EQ(a.match.peer().endMessage(), "connection lost");
  EXPECT_GE(frameTime(k) - silentFrom, NetSilenceLimitMs);
  EXPECT_LE(frameTime(k) - silentFrom, NetSilenceLimitMs + 100);

  MemoryLink cut({20, 0, 0});
  Side c(cut.end(0), NetSide::Left);
  c.match.start(0);
  cut.cut();
  c.tick(0);
  EXPECT_EQ(c.match.peer().endMessage(), "connection lost");
}

// The side whose match began first (a trip before the other's, as when the
// other's game was started later) runs ahead
// by that trip all match long unless it lets a frame pass now and then:
// it falls back a frame at a time, never more than one in a second, until
// both stand level.
TEST(OnlineMatch, TheSideAheadFallsBackLevelAFrameAtATime) {
  struct Case {
    LinkShape shape;
    int leadAtStart;  // frames, at least
  };
  for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{60, 0, 0}, 3}, Case{{60, 15, 3}, 2}, Case{{110, 30, 10}, 4}}) {
    SCOPED_TRACE(::testing::Message() << c.shape.delayMs << " ms +- " << c.shape.jitterMs << ", loss "
                                      << c.shape.lossPercent << "%");
    MemoryLink link(c.shape, 17);
    Side a(link.end(0), NetSide::Left);
    Side b(link.end(1), NetSide::Right);
    constexpr uint32_t WindowFrames = 2400, LateBy = 30;
    a.match.start(0);
    int leadAtStart = 0;
    for (uint32_t k = 0; k < WindowFrames; ++k) {
      link.setTime(frameTime(k));
      a.tick(frameTime(k));
      if (k == LateBy) b.match.start(frameTime(k));  // the joiner's game was started later
      if (k >= LateBy) b.tick(frameTime(k));
      if (k == LateBy + 60) leadAtStart = std::abs(static_cast<int>(a.match.rollback().frames() - b.match.rollback().frames()));
    }
    ASSERT_FALSE(a.match.ended() || b.match.ended());
    EXPECT_GE(leadAtStart, c.leadAtStart);
    const int lead = static_cast<int>(a.match.rollback().frames() - b.match.rollback().frames());
    EXPECT_LE(std::abs(lead), 1) << "a lead of " << lead << " frames stayed";
    for (const Side* s : {&a, &b}) {
      EXPECT_LE(s->match.stats().framesPaced, WindowFrames / 60);
      EXPECT_LE(s->match.stats().longestWait, 3);
      if (c.shape.delayMs == 0) EXPECT_EQ(s->match.stats().framesPaced, 0u);
    }
    EXPECT_EQ(a.confirmed, offline(a.inputs));
  }
}

// Whichever side leaves, and however the link treats the last packets, both
// sides keep the same frames (what their recordings hold): as many as the
// goodbye names, all of them frames that both inputs were known of.
TEST(OnlineMatch, AGoodbyeLeavesBothSidesKeepingTheSameFrames) {
  struct Case {
    LinkShape shape;
    int leaver;
    uint32_t leaveAt;  // window frame
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, 200},      {{20, 0, 0}, 1, 300},    {{60, 15, 3}, 0, 400},
      {{60, 15, 3}, 1, 401},    {{110, 30, 10}, 0, 600}, {{110, 30, 10}, 1, 333},
      {{200, 50, 25}, 0, 500},  {{200, 50, 25}, 1, 777},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.shape.delayMs << " ms, loss " << c.shape.lossPercent << "%, side "
                                      << c.leaver << " leaves at " << c.leaveAt);
    MemoryLink link(c.shape, 13);
    Side a(link.end(0), NetSide::Left);
    Side b(link.end(1), NetSide::Right);
    Side& leaver = c.leaver == 0 ? a : b;
    Side& stayer = c.leaver == 0 ? b : a;
    run(link, a, b, c.leaveAt);
    ASSERT_FALSE(a.match.ended() || b.match.ended());
    leaver.match.leave(ByeReason::Quit);
    EXPECT_TRUE(leaver.match.ended());
    uint32_t k = c.leaveAt;
    for (; k < c.leaveAt + 120 && !stayer.match.ended(); ++k) {
      link.setTime(frameTime(k));
      stayer.tick(frameTime(k));
    }
    ASSERT_TRUE(stayer.match.ended());
    EXPECT_EQ(stayer.match.peer().endReason(), ByeReason::Quit);
    EXPECT_GT(leaver.kept.size(), c.leaveAt / 2);
    EXPECT_EQ(leaver.kept.size(), *leaver.match.peer().keptFrames());
    EXPECT_TRUE(a.kept == b.kept) << a.kept.size() << " frames kept on the left, " << b.kept.size()
                                  << " on the right";
    // The kept frames are the match's: each side's own column is what its
    // player did, after the input delay.
    for (size_t f = 2; f < a.kept.size(); ++f) {
      ASSERT_EQ(a.kept[f].first, scripted(0, static_cast<uint32_t>(f - 2))) << f;
      ASSERT_EQ(a.kept[f].second, scripted(1, static_cast<uint32_t>(f - 2))) << f;
    }
    // Frames on with no further tick keep nothing more.
    const size_t keptAtEnd = stayer.kept.size();
    stayer.tick(frameTime(k + 1));
    EXPECT_EQ(stayer.kept.size(), keptAtEnd);
  }
}

// Without a goodbye nothing can be agreed: each side keeps every frame it
// confirmed, which is all it knows to be the match.
TEST(OnlineMatch, ALostLinkKeepsWhatEachSideConfirmed) {
  MemoryLink link({60, 15, 3}, 4);
  Side a(link.end(0), NetSide::Left);
  Side b(link.end(1), NetSide::Right);
  run(link, a, b, 400);
  link.cut();
  a.tick(frameTime(400));
  b.tick(frameTime(400));
  ASSERT_TRUE(a.match.ended() && b.match.ended());
  EXPECT_FALSE(a.match.peer().keptFrames().has_value());
  EXPECT_EQ(a.kept, a.inputs);
  EXPECT_EQ(b.kept, b.inputs);
  EXPECT_GT(a.kept.size(), 300u);
}

// A peer that breaks the protocol loses the connection, with a message on
// this side and the reason told to the other.
TEST(OnlineMatch, AHostilePacketDropsTheConnection) {
  const auto inputsAt = [](uint32_t first) {
    InputsPacket p;
    p.firstFrame = first;
    p.count = 1;
    return NetPacket{p};
  };
  const NetPacket hostile[] = {inputsAt(1000), HelloPacket{NetProtocolVersion, "1.0.0", 42, 2},
                               ChecksumPacket{31, 0}};
  for (const NetPacket& packet : hostile) {
    SCOPED_TRACE(packet.index());
    MemoryLink link({0, 0, 0});
    Side a(link.end(0), NetSide::Left);
    Side b(link.end(1), NetSide::Right);
    run(link, a, b, 10);
    ASSERT_FALSE(a.match.ended());
    std::vector<uint8_t> bytes;
    encodePacket(packet, bytes);
    link.end(1).send(bytes, true);
    a.tick(frameTime(10));
    EXPECT_TRUE(a.match.ended());
    EXPECT_EQ(a.match.peer().endReason(), ByeReason::BadPacket);
    b.tick(frameTime(10));
    EXPECT_TRUE(b.match.ended());
  }

  MemoryLink link({0, 0, 0});
  Side a(link.end(0), NetSide::Left);
  a.match.start(0);
  const std::vector<uint8_t> garbage = {2, 1, 2};
  link.end(1).send(garbage, true);
  a.tick(0);
  EXPECT_EQ(a.match.peer().endReason(), ByeReason::BadPacket);
  EXPECT_NE(a.match.peer().endMessage().find("malformed"), std::string::npos);
}

// Two sides whose matches differ (a fault that must never pass unnoticed)
// both end at the first checksum that shows it.
TEST(OnlineMatch, ADesyncEndsTheMatchOnBothSidesAtTheNextChecksum) {
  struct Skewed : ToyMatch {
    bool skew = false;
    void advance(const NetInput& l, const NetInput& r) {
      ToyMatch::advance(l, r);
      if (skew && frames == 45) state ^= 1;
    }
  };
  MemoryLink link({30, 5, 0});
  Skewed skewed;
  skewed.skew = true;
  OnlineMatch<Skewed> a(link.end(0), hello(), Skewed{}, NetSide::Left);
  OnlineMatch<Skewed> b(link.end(1), hello(), skewed, NetSide::Right);
  a.start(0);
  b.start(0);
  uint32_t k = 0;
  // On until both have read what the other said last: their goodbyes cross.
  const auto done = [](OnlineMatch<Skewed>& m) { return m.ended() && !m.peer().awaitsCrossingGoodbye(); };
  for (; k < 600 && !(done(a) && done(b)); ++k) {
    link.setTime(frameTime(k));
    a.tick(frameTime(k), {});
    b.tick(frameTime(k), {});
  }
  EXPECT_TRUE(a.ended());
  EXPECT_TRUE(b.ended());
  EXPECT_EQ(a.peer().endReason(), ByeReason::Desync);
  EXPECT_EQ(b.peer().endReason(), ByeReason::Desync);
  EXPECT_LT(a.rollback().confirmedFrames(), 120u);
  // The side that saw it first named the frames both keep for the report.
  EXPECT_EQ(a.keptFrames(), b.keptFrames());
  EXPECT_GT(a.keptFrames(), 30u);
}

}  // namespace
}  // namespace pelundario
