#include "ai/board_eval.h"

#include "game/versus_rules.h"

namespace pelundario::ai {

namespace {

bool spawnTaken(const Playfield& field) {
  return field.cellAt(SpawnColumn, SpawnRow) != Empty;
}

// The lines the field looks for: across, both diagonals, down.
constexpr int LineSteps[4][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};

}  // namespace

int columnHeight(const Playfield& field, int column) {
  int row = PlayfieldRows - 1;
  while (row >= 0 && field.cellAt(column, row) != Empty) --row;
  return PlayfieldRows - 1 - row;
}

SettleResult settleField(Playfield& field) {
  SettleResult result;
  if (spawnTaken(field)) result.toppedOut = true;
  for (;;) {
    // The game tests the spawn cell after every frame, so a piece passing
    // through it on the way down ends the game too.
    while (field.applyGravityStep()) {
      if (spawnTaken(field)) result.toppedOut = true;
    }
    const int vanished = field.findMatches();
    if (vanished == 0) return result;
    result.chainSteps += 1;
    result.eaten += vanished;
    result.points += vanished * result.chainSteps * result.chainSteps * 10;
    result.stonesSent += stonesFor(vanished, result.chainSteps);
    if (spawnTaken(field)) result.toppedOut = true;
    field.clearMarkedCells();
  }
}

bool dropWaitingStones(Playfield& field, int waiting, int sent, int32_t cursor) {
  const int left = waiting - sent;
  if (left <= 0) return false;
  field.dropStones(left < StonesPerDrop ? left : StonesPerDrop, cursor);
  return spawnTaken(field);
}

int bestTrigger(const Playfield& field, int kindCount) {
  int best = 0;
  for (int column = 0; column < PlayfieldColumns; ++column) {
    const int height = columnHeight(field, column);
    // A column whose top is next to the spawn row cannot take a piece safely.
    if (height >= PlayfieldRows - 2) continue;
    const int row = PlayfieldRows - 1 - height;
    for (int kind = 1; kind <= kindCount; ++kind) {
      // Only a kind already next to the landing cell can make a line.
      bool near = false;
      for (int dc = -1; dc <= 1 && !near; ++dc) {
        for (int dr = 0; dr <= 1 && !near; ++dr) {
          if (field.cellAt(column + dc, row + dr) == kind) near = true;
        }
      }
      if (!near) continue;
      Playfield trial = field;
      trial.setCell(column, row, static_cast<CellCode>(kind));
      const SettleResult r = settleField(trial);
      if (!r.toppedOut && r.chainSteps > best) best = r.chainSteps;
    }
  }
  return best;
}

double weighField(const Playfield& field, int kindCount, const EvalWeights& w) {
  double value = 0.0;
  for (int column = 0; column < PlayfieldColumns; ++column) {
    const int h = columnHeight(field, column);
    value -= w.height * h * h;
    const int fromSpawn = column > SpawnColumn ? column - SpawnColumn : SpawnColumn - column;
    if (fromSpawn <= 1 && h > 4)
      value -= w.spawnHeight * (h - 4) * (h - 4) * (fromSpawn == 0 ? 2 : 1);
  }
  int groups = 0;
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      const CellCode k = field.cellAt(column, row);
      if (k < 1 || k > 6) continue;
      for (const auto& step : LineSteps) {
        if (field.cellAt(column + step[0], row + step[1]) == k) ++groups;
      }
    }
  }
  value += w.grouping * groups;
  if (w.potential) value += w.chainPotential * bestTrigger(field, kindCount);
  return value;
}

}  // namespace pelundario::ai
