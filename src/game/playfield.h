// The 8 x 10 grid into which the falling pairs lock: bounds-safe cell
// access, the one-row gravity pass, the search for lines of three equal
// pieces and their removal. It reports what vanished; scoring it is up to
// the game rules.
#pragma once

#include <array>
#include <cstdint>

#include "game/cell_code.h"

namespace pelundario {

class Playfield {
 public:
  // OffBoard outside columns 0..7 and rows 0..9.
  CellCode cellAt(int column, int row) const;
  // Writes outside the grid are dropped.
  void setCell(int column, int row, CellCode code);
  void fillPlayfield(CellCode code);
  // Lets every unsupported piece drop one row; true when anything moved.
  bool applyGravityStep();
  // Marks every line of three or more and turns the marked cells Vanishing;
  // the number of cells that vanished, 0 when no line was found. A cell in
  // several lines counts once.
  int findMatches();
  // Empties every cell marked by the last findMatches.
  void clearMarkedCells();

 private:
  static bool inside(int column, int row);
  static int indexOf(int column, int row) { return row * PlayfieldColumns + column; }

  std::array<CellCode, PlayfieldColumns * PlayfieldRows> cells_{};
  std::array<uint8_t, PlayfieldColumns * PlayfieldRows> matchMarks_{};
};

}  // namespace pelundario
