// Whole recorded games, one per mode and a versus match, replayed headless: the state after the
// last frame must match the stored trace line exactly. The games come from
// tests/replays/replay_bot.cpp; PELUNDARIO_REFRESH_REPLAYS=1 rewrites the
// expected lines when a change of the game is meant to change them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/run/headless_run.h"
#include "app/run/trace.h"
#include "game_dir.h"

namespace pelundario::testing {
namespace {

std::string replayPath(const std::string& name, const char* suffix) {
  return std::string(PELUNDARIO_SOURCE_DIR) + "/tests/replays/" + name + suffix;
}

class RecordedGame : public ::testing::TestWithParam<const char*> {
 protected:
  GameDir dir_;
};

TEST_P(RecordedGame, EndsInTheStoredState) {
  const std::string name = GetParam();
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::load(replayPath(name, ".replay"), replay, error)) << error;

  HeadlessRun run(replay);
  run.runFrames(replay.length());
  ASSERT_EQ(run.framesRun(), replay.length());
  char line[TraceLineCapacity];
  const std::string actual(line, formatTraceLine(run.game(), run.framesRun(), line));

  const char* refresh = std::getenv("PELUNDARIO_REFRESH_REPLAYS");
  if (refresh != nullptr && std::string(refresh) == "1") {
    std::ofstream(replayPath(name, ".expected"), std::ios::binary) << actual;
  }
  std::ifstream in(replayPath(name, ".expected"), std::ios::binary);
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str());
}

INSTANTIATE_TEST_SUITE_P(Modes, RecordedGame,
                         ::testing::Values("endless", "two_minutes", "score_attack", "versus"));

}  // namespace
}  // namespace pelundario::testing
