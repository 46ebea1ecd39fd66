// The 8 x 10 grid into which the falling pairs lock: bounds-safe cell
// access, the one-row gravity pass, the search for lines of three equal
// pieces (each marked piece eaten through the game rules) and their removal.
#pragma once

#include <array>
#include <cstdint>

#include "game/cell_code.h"
#include "game/game_rules.h"

namespace pelundario {

class Playfield {
 public:
  explicit Playfield(GameRules& rules);

  // OffBoard outside columns 0..7 and rows 0..9.
  CellCode cellAt(int column, int row) const;
  // Writes outside the grid are dropped.
  void setCell(int column, int row, CellCode code);
  void fillPlayfield(CellCode code);
  // Lets every unsupported piece drop one row; true when anything moved.
  bool applyGravityStep();
  // Marks every line of three or more, turns the marked cells Vanishing and
  // eats each once, in scan order; true when a line was found.
  bool findMatches();
  // Empties every cell marked by the last findMatches.
  void clearMarkedCells();

 private:
  static bool inside(int column, int row);
  static int indexOf(int column, int row) { return row * PlayfieldColumns + column; }

  GameRules& rules_;
  std::array<CellCode, PlayfieldColumns * PlayfieldRows> cells_{};
  std::array<uint8_t, PlayfieldColumns * PlayfieldRows> matchMarks_{};
};

}  // namespace pelundario
