// One placement decision of the computer player at each level: the path
// finder over the real moves, every placement settled and weighed, and at
// the highest level the next pair placed on the best of them. Measured on
// an empty field (the most placements and the longest falls) and on two
// crowded ones with many kinds side by side (the most chains to try).
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/computer_player.h"
#include "game/match.h"
#include "game/playfield.h"

namespace pelundario::ai {
namespace {

// Bottom rows first given last, as in the tests' pictures; '.' is Empty.
Playfield board(const std::vector<const char*>& rows) {
  Playfield field;
  int row = PlayfieldRows - static_cast<int>(rows.size());
  for (const char* line : rows) {
    for (int c = 0; c < PlayfieldColumns; ++c) {
      field.setCell(c, row, static_cast<CellCode>(line[c] == '.' ? 0 : line[c] - '0'));
    }
    ++row;
  }
  return field;
}

const std::vector<const char*> Boards[] = {
    {},
    // Half full, every kind of four beside every other: many one-piece chains.
    {"1.2..3.4", "21.3.43.", "12134213", "34212434", "21343121"},
    // Tall at the sides, low in the middle, six kinds.
    {"56....65", "41....14", "326..623", "154.3451", "2616.162", "54321234", "16543216"},
    // Low, with stones (8), as a versus game leaves it.
    {"....8...", "..853001", "80135381"},
};

void BM_Decision(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  const Playfield field = board(Boards[state.range(1)]);
  MatchVariables v;
  v.pairPhase = PairPhase::Control;
  v.pivotColumn = 3;
  v.pivotRow = 1;
  v.pivotKind = 1;
  v.satelliteKind = 2;
  v.nextPivotKind = 3;
  v.nextSatelliteKind = 4;
  v.kindCount = state.range(1) == 2 ? 6 : 4;
  ComputerPlayer player(level, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(player.decideNow(BoardView{v, field}));
  }
}
BENCHMARK(BM_Decision)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {0, 1, 2, 3}})
    ->ArgNames({"level", "board"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pelundario::ai
