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
  // the number of pieces that vanished, 0 when no line was found. A cell in
  // several lines counts once. Stones next to a marked piece (across or
  // down, not on a diagonal) are marked and vanish too, but are not counted:
  // they are not eaten.
  int findMatches();
  // Drops count stones at once, each onto the top of the column that the
  // fixed pattern names next from cursor on (which it moves on); a stone
  // whose column is full is lost. The number of stones placed.
  int dropStones(int count, int32_t& cursor);
  // Empties every cell marked by the last findMatches.
  void clearMarkedCells();

 private:
  static bool inside(int column, int row);
  static int indexOf(int column, int row) { return row * PlayfieldColumns + column; }

  std::array<CellCode, PlayfieldColumns * PlayfieldRows> cells_{};
  std::array<uint8_t, PlayfieldColumns * PlayfieldRows> matchMarks_{};
};

}  // namespace pelundario
