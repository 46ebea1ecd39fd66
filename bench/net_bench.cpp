#include <benchmark/benchmark.h>

#include "net/rollback.h"
#include "net/versus_sim.h"

namespace pelundario {
namespace {

constexpr uint32_t BusyFrame = 2100;

// A match late in its first round, boards crowded and both players
// pressing, so the frames run again do the real work of a busy match.
VersusSim busyMatch(benchmark::State& state) {
  VersusSim sim;
  sim.match.start(7);
  for (uint32_t f = 0; f < BusyFrame; ++f) sim.advance(scriptedVersusInput(0, f), scriptedVersusInput(1, f));
  if (sim.match.phase() != VersusPhase::Playing) state.SkipWithError("the scripted match is no longer in play");
  return sim;
}

// Loading the saved state of MaxRollbackFrames frames ago and running all of
// them again: what the arrival of one mispredicted input costs at worst.
void FullRollback(benchmark::State& state) {
  const VersusSim saved = busyMatch(state);
  VersusSim sim;
  const uint32_t frame = BusyFrame;
  for (auto _ : state) {
    sim = saved;
    for (int f = 0; f < MaxRollbackFrames; ++f)
      sim.advance(scriptedVersusInput(0, frame + f), scriptedVersusInput(1, frame + f));
    benchmark::DoNotOptimize(sim.checksum());
  }
}
BENCHMARK(FullRollback)->Unit(benchmark::kMicrosecond);

// The same through the rollback itself: a whole window predicted wrong,
// corrected in one step.
void CorrectedWindow(benchmark::State& state) {
  const VersusSim start = busyMatch(state);
  for (auto _ : state) {
    state.PauseTiming();
    Rollback<VersusSim> r(start, NetSide::Left, 0);
    for (int f = 0; f < MaxRollbackFrames; ++f) {
      r.addLocalInput(scriptedVersusInput(0, BusyFrame + static_cast<uint32_t>(f)));
      r.step();
    }
    for (int f = 0; f < MaxRollbackFrames; ++f) r.addRemoteInput(static_cast<uint32_t>(f), {MaskLeft, ButtonDecide});
    r.addLocalInput({});
    state.ResumeTiming();
    const RollbackStep step = r.step();
    benchmark::DoNotOptimize(step.framesRerun);
  }
}
BENCHMARK(CorrectedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelundario
