#include "app/run/arena_command.h"

#include <cstdio>

#include "ai/arena.h"

namespace pelundario {

int runArenaCommand(const Options& options) {
  ai::ArenaSetup setup;
  setup.levelA = options.arena->first;
  setup.levelB = options.arena->second;
  setup.matches = static_cast<int>(options.matches.value_or(1));
  setup.seed = static_cast<uint32_t>(options.seed.value_or(1));
  const ai::ArenaTally tally = ai::runArena(setup, [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  if (setup.levelB == ai::NoPlayer) std::printf("median score %d\n", tally.medianScoreA());
  std::printf("%s\n", tally.lastLine().c_str());
  return 0;
}

}  // namespace pelundario
