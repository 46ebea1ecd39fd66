/*
 * Holds the grid and changes it in whole-board passes. findMatches records lines in matchMarks_
 * and shows them as Vanishing; clearMarkedCells later empties the cells by those marks, so it has
 * to follow findMatches. applyGravityStep then closes the gaps one row per call, and is repeated
 * until it returns false.
 */
#include "game/playfield.h"

namespace pelundario {

namespace {

struct Step {
  int column;
  int row;
};
// Rightwards, down-right, downwards, down-left: a line rising to the right
// is found from its top cell through the down-left step.
constexpr Step MatchDirections[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};

bool isKind(CellCode code) {
  return code >= 1 && code <= MaxKindCount;
}

}  // namespace

bool Playfield::inside(int column, int row) {
  return column >= 0 && column < PlayfieldColumns && row >= 0 && row < PlayfieldRows;
}

CellCode Playfield::cellAt(int column, int row) const {
  return inside(column, row) ? cells_[indexOf(column, row)] : OffBoard;
}

void Playfield::setCell(int column, int row, CellCode code) {
  if (inside(column, row)) cells_[indexOf(column, row)] = code;
}

void Playfield::fillPlayfield(CellCode code) {
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) setCell(column, row, code);
  }
}

// Pieces at rows 3 and 4 above an empty row 5 end at rows 4 and 5 after one call.
bool Playfield::applyGravityStep() {
  bool moved = false;
  // Bottom-up, so a vacated cell lets the piece above it follow in the same
  // pass while no piece moves twice.
  for (int lower = PlayfieldRows - 1; lower >= 1; --lower) {
    const int upper = lower - 1;
    for (int column = 0; column < PlayfieldColumns; ++column) {
      const CellCode above = cellAt(column, upper);
      if (cellAt(column, lower) == Empty && above > 0) {
        setCell(column, lower, above);
        setCell(column, upper, Empty);
        moved = true;
      }
    }
  }
  return moved;
}

int Playfield::findMatches() {
  matchMarks_.fill(0);
  bool found = false;
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      const CellCode kind = cellAt(column, row);
      // Without this test three equal codes that are not piece kinds would count as a line.
      if (!isKind(kind)) continue;
      for (const Step& step : MatchDirections) {
        const int c1 = column + step.column, r1 = row + step.row;
        const int c2 = column + 2 * step.column, r2 = row + 2 * step.row;
        // Going through cellAt lets a line that runs over the edge compare with OffBoard instead
        // of reading outside the array. A row of four is found as two overlapping threes and marks
        // four cells.
        if (cellAt(c1, r1) == kind && cellAt(c2, r2) == kind) {
          matchMarks_[indexOf(column, row)] = 1;
          matchMarks_[indexOf(c1, r1)] = 1;
          matchMarks_[indexOf(c2, r2)] = 1;
          found = true;
        }
      }
    }
  }
  if (!found) return 0;
  // Cells change only after the search is complete; turning them Vanishing earlier would hide a
  // crossing line that shares one of them.
  int vanished = 0;
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      if (matchMarks_[indexOf(column, row)] == 0) continue;
      setCell(column, row, Vanishing);
      ++vanished;
    }
  }
  return vanished;
}

// The marks stay set afterwards, so a second call would also empty whatever has moved into those
// cells since.
void Playfield::clearMarkedCells() {
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      if (matchMarks_[indexOf(column, row)] != 0) setCell(column, row, Empty);
    }
  }
}

}  // namespace pelundario
