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

// The neighbours through which an eaten piece takes a stone with it.
constexpr Step StoneNeighbours[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// The order in which dropped stones take the columns: spread from both
// edges and the middle, so that any run of eight fills one whole row.
constexpr int StoneColumns[PlayfieldColumns] = {0, 4, 7, 3, 1, 5, 6, 2};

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
      if (!isKind(kind)) continue;
      for (const Step& step : MatchDirections) {
        const int c1 = column + step.column, r1 = row + step.row;
        const int c2 = column + 2 * step.column, r2 = row + 2 * step.row;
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
  // Stones are marked apart (2), so a marked stone takes no stone further.
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      if (matchMarks_[indexOf(column, row)] != 1) continue;
      for (const Step& step : StoneNeighbours) {
        const int c = column + step.column, r = row + step.row;
        if (cellAt(c, r) == Stone) matchMarks_[indexOf(c, r)] = 2;
      }
    }
  }
  int vanished = 0;
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      const uint8_t mark = matchMarks_[indexOf(column, row)];
      if (mark == 0) continue;
      setCell(column, row, Vanishing);
      if (mark == 1) ++vanished;
    }
  }
  return vanished;
}

int Playfield::dropStones(int count, int32_t& cursor) {
  int placed = 0;
  for (int stone = 0; stone < count; ++stone) {
    const int column = StoneColumns[cursor];
    cursor = (cursor + 1) % PlayfieldColumns;
    int top = 0;  // the first taken row from the top, or PlayfieldRows
    while (top < PlayfieldRows && cellAt(column, top) == Empty) ++top;
    if (top == 0) continue;
    setCell(column, top - 1, Stone);
    ++placed;
  }
  return placed;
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
