// The headless game over a long replay, with every frame's sound mixed in
// lock-step: how many frames one core runs per second. The replay strings
// the stored regression games together (well over 100000 frames), so it
// covers the title, all three modes, chains, end screens and jingles.
// Target: at least 3000 frames per second of CPU.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run/headless_run.h"
#include "app/run/replay.h"

namespace pelundario {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t MinimumFrames = 100'000;  // frames

Replay longReplay() {
  Replay all;
  const char* games[] = {"endless", "score_attack", "two_minutes", "endless"};
  while (all.length() < MinimumFrames) {
    for (const char* name : games) {
      Replay game;
      std::string error;
      const std::string path =
          std::string(PELUNDARIO_SOURCE_DIR) + "/tests/replays/" + name + ".replay";
      if (!Replay::load(path, game, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
      }
      for (uint64_t k = 1; k <= game.length(); ++k) all.append(game.frame(k));
    }
  }
  return all;
}

void BM_HeadlessReplay(benchmark::State& state) {
  const Replay replay = longReplay();
  uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove("ranking.dat");
    state.ResumeTiming();
    HeadlessRun run(replay);
    run.runFrames(replay.length());
    frames += run.framesRun();
    benchmark::DoNotOptimize(run.game().puzzle().match().vars().score);
  }
  // Items per second are counted against CPU time: frames per CPU second.
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["frames"] = static_cast<double>(replay.length());
}
BENCHMARK(BM_HeadlessReplay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace pelundario

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  // The game reads img/ and bgm/ from its working directory; ranking.dat is
  // written into a scratch folder so the game folder stays clean.
  char scratch[] = "/tmp/pelundario-bench-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) return 1;
  for (const char* d : {"img", "bgm"}) {
    std::error_code ignored;
    fs::create_directory_symlink(std::string(PELUNDARIO_GAME_DIR) + "/" + d,
                                 std::string(scratch) + "/" + d, ignored);
  }
  fs::current_path(scratch);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::current_path("/");
  fs::remove_all(scratch);
  return 0;
}
