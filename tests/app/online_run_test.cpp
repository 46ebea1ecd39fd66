// Both sides of an online versus match in one process, over a link in memory
// that delays, reorders and loses packets: each plays its own column of the
// recorded versus match in real time, and the traces and recordings of the
// confirmed frames equal, byte for byte, those of the replay run offline.
#include "app/run/online_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game_dir.h"
#include "support/memory_link.h"

namespace pelundario::testing {
namespace {

Replay recordedMatch() {
  Replay replay;
  std::string error;
  EXPECT_TRUE(Replay::load(std::string(PELUNDARIO_SOURCE_DIR) + "/tests/replays/versus.replay", replay, error))
      << error;
  return replay;
}

uint32_t frameTime(uint32_t k) { return k * 50 / 3; }

TEST(OnlineRun, BothSidesWriteTheOfflineTraceAndRecordingOverABadLink) {
  GameDir dir;
  const Replay replay = recordedMatch();
  ASSERT_TRUE(replay.versus());
  std::string error;
  {
    HeadlessRun offline(replay);
    ASSERT_TRUE(offline.setOutputs({dir.file("offline.jsonl"), "", "", dir.file("offline.replay"), 0}, error))
        << error;
    offline.runFrames(replay.length());
    ASSERT_TRUE(offline.close(error)) << error;
  }

  MemoryLink link({60, 15, 3}, 5);
  OnlineRun host(replay, NetSide::Left, link.end(0), 2);
  OnlineRun join(replay, NetSide::Right, link.end(1), 2);
  ASSERT_TRUE(host.setOutputs(dir.file("host.jsonl"), dir.file("host.replay"), error)) << error;
  ASSERT_TRUE(join.setOutputs(dir.file("join.jsonl"), dir.file("join.replay"), error)) << error;
  host.start(0);
  join.start(0);
  bool hostOn = true, joinOn = true;
  const uint32_t limit = static_cast<uint32_t>(replay.length()) + 600;
  for (uint32_t k = 0; k < limit && (hostOn || joinOn); ++k) {
    link.setTime(frameTime(k));
    if (hostOn) hostOn = host.tick(frameTime(k));
    if (joinOn) joinOn = join.tick(frameTime(k));
  }
  EXPECT_FALSE(hostOn || joinOn) << "both sides end once the match is played";
  std::string message;
  EXPECT_TRUE(host.finish(message)) << message;
  EXPECT_TRUE(join.finish(message)) << message;
  EXPECT_GT(host.stats().rollbacks, 0u);
  EXPECT_LE(host.stats().longestWait, 3);

  const std::string trace = readText(dir.file("offline.jsonl"));
  ASSERT_FALSE(trace.empty());
  EXPECT_TRUE(readText(dir.file("host.jsonl")) == trace);
  EXPECT_TRUE(readText(dir.file("join.jsonl")) == trace);
  const std::string recording = readText(dir.file("offline.replay"));
  EXPECT_EQ(readText(dir.file("host.replay")), recording);
  EXPECT_EQ(readText(dir.file("join.replay")), recording);
}

TEST(OnlineRun, APeerThatVanishesEndsTheMatchAsConnectionLost) {
  GameDir dir;
  const Replay replay = recordedMatch();
  MemoryLink link({20, 0, 0});
  OnlineRun host(replay, NetSide::Left, link.end(0), 2);
  {
    OnlineRun join(replay, NetSide::Right, link.end(1), 2);
    host.start(0);
    join.start(0);
    for (uint32_t k = 0; k < 300; ++k) {
      link.setTime(frameTime(k));
      ASSERT_TRUE(host.tick(frameTime(k)));
      ASSERT_TRUE(join.tick(frameTime(k)));
    }
  }  // the joiner is gone without a word, as a killed process is
  uint32_t k = 300;
  while (host.tick(frameTime(k)) && k < 1000) link.setTime(frameTime(++k));
  EXPECT_LE(frameTime(k) - frameTime(300), NetSilenceLimitMs + 100);
  std::string message;
  EXPECT_FALSE(host.finish(message));
  EXPECT_EQ(message, "connection lost");
}

}  // namespace
}  // namespace pelundario::testing
