// Shared pieces of the computer player's tests: a pair just spawned over a
// board drawn as text, and the placed cells written as text.
#pragma once

#include <string>
#include <vector>

#include "ai/path_finder.h"
#include "ai/sim_core.h"
#include "game/game_fixtures.h"
#include "game/match.h"

namespace pelundario::ai::testing {

using pelundario::testing::loadBoard;

inline MatchVariables pairAtSpawn(CellCode pivot, CellCode satellite, double fallSpeed = 1.0) {
  MatchVariables v;
  v.pairPhase = PairPhase::Control;
  v.pivotColumn = 3;
  v.pivotRow = 1;
  v.rotation = 0;
  v.pivotKind = pivot;
  v.satelliteKind = satellite;
  v.nextPivotKind = 1;
  v.nextSatelliteKind = 2;
  v.fallSpeed = fallSpeed;
  return v;
}

// "c,r:k c,r:k", the two cells in field order.
inline std::string cellsText(const PlacedCells& cells) {
  return std::to_string(cells.first[0]) + "," + std::to_string(cells.first[1]) + ":" +
         std::to_string(cells.first[2]) + " " + std::to_string(cells.second[0]) + "," +
         std::to_string(cells.second[1]) + ":" + std::to_string(cells.second[2]);
}

}  // namespace pelundario::ai::testing
