// The trace line of the headless run: its keys in their documented order,
// the board as 80 digits, and doubles that read back exactly; and the length
// of its sound file, known before the run.
#include "app/run/trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "app/run/headless_run.h"
#include "game_dir.h"
#include "game_driver.h"
#include "platform/platform.h"

namespace pelundario::testing {
namespace {

std::string traceLine(GameDriver& d) {
  char line[TraceLineCapacity];
  return std::string(line, formatTraceLine(d.game(), d.frame(), line));
}

// The number that follows "key": in line.
std::string valueOf(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  const size_t begin = at + key.size() + 3;
  return line.substr(begin, line.find_first_of(",}", begin) - begin);
}

// The up-front length is what the lock-step render really writes, for runs
// that end on each step of the 16/17/17 schedule and on a block's edge.
TEST(HeadlessSound, PlannedLengthIsWhatTheRunWrites) {
  GameDir dir;
  for (const uint64_t frames : {1, 2, 3, 4, 92, 93, 94, 200}) {
    Replay replay;
    replay.append(ReplayFrame{0, 0});
    const std::string wav = dir.file(std::to_string(frames) + ".wav");
    {
      HeadlessRun run(replay);
      std::string error;
      ASSERT_TRUE(run.setOutputs({"", "", wav, "", frames}, error)) << error;
      run.runFrames(frames);
      EXPECT_EQ(run.game().audio().renderedFrames(), HeadlessRun::soundFramesFor(frames)) << frames;
      ASSERT_TRUE(run.close(error)) << error;
    }
    std::vector<uint8_t> bytes;
    ASSERT_EQ(platform::readFile(wav, bytes, size_t{1} << 30), platform::ReadResult::Ok);
    EXPECT_EQ(bytes.size(), 44 + 4 * HeadlessRun::soundFramesFor(frames)) << frames;
  }
  EXPECT_EQ(HeadlessRun::soundFramesFor(0), 0u);
}

TEST(Trace, KeysInOrderBoardDigitsAndExactDoubles) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.choose(0);
  d.hold(150, MaskDown, 0);
  // Odd values that a short decimal form would not give back.
  d.edit([&](MatchVariables& v) { v.fallAccumulator = 0.1 + 0.2; });
  d.edit([&](MatchVariables& v) { v.fallSpeed = 1.0 / 3.0; });
  const std::string line = traceLine(d);
  ASSERT_EQ(line.back(), '\n');

  std::vector<std::string> keys;
  const std::regex key("\"([A-Za-z]+)\":");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), key); it != std::sregex_iterator();
       ++it) {
    keys.push_back((*it)[1]);
  }
  const std::vector<std::string> expected = {
      "frame", "state",     "mode",  "dir",     "btn",   "score", "eat",  "clock", "fis",
      "phase", "timer",     "pivot", "rot",     "kinds", "next",  "lock", "chain", "fall",
      "speed", "kindCount", "mult",  "stomach", "board", "rank",  "fx"};
  EXPECT_EQ(keys, expected);

  const std::smatch board = [&] {
    std::smatch m;
    std::regex_search(line, m, std::regex("\"board\":\"([0-7]*)\""));
    return m;
  }();
  ASSERT_FALSE(board.empty());
  const std::string cells = board[1];
  ASSERT_EQ(cells.size(), 80u);
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      EXPECT_EQ(cells[row * PlayfieldColumns + column] - '0',
                d.game().puzzle().playfield().cellAt(column, row));
    }
  }
  EXPECT_EQ(std::strtod(valueOf(line, "fall").c_str(), nullptr), 0.1 + 0.2);
  EXPECT_EQ(std::strtod(valueOf(line, "speed").c_str(), nullptr), 1.0 / 3.0);
  EXPECT_EQ(valueOf(line, "frame"), std::to_string(d.frame()));
  EXPECT_EQ(valueOf(line, "state"), "4");
}

TEST(Trace, EffectsOfTheFrameInCallOrderWithZeroForTheMove) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.choose(0);
  ASSERT_TRUE(d.runUntil(
      [&] { return d.game().puzzle().match().vars().pairPhase == PairPhase::Control; }, 200));
  d.hold(1, MaskLeft, 0);
  EXPECT_NE(traceLine(d).find("\"fx\":[0]}"), std::string::npos) << traceLine(d);
  d.game().effects().playEffect(3);
  d.game().effects().playEffect(12);  // no such effect: nothing starts
  d.game().effects().playEffect(9);
  EXPECT_NE(traceLine(d).find("\"fx\":[0,3,9]}"), std::string::npos) << traceLine(d);
  d.hold(1, 0, 0);
  EXPECT_NE(traceLine(d).find("\"fx\":[]}"), std::string::npos) << traceLine(d);
}

}  // namespace
}  // namespace pelundario::testing
