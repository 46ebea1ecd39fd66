// The code of one playfield cell and the size of the field. The code is
// also the cell's tile index in the piece sheet.
#pragma once

#include <cstdint>

namespace pelundario {

using CellCode = int8_t;

constexpr CellCode Empty = 0;
constexpr CellCode Vanishing = 7;  // a matched piece waiting to be removed
// A stone sent by the other board in a versus match: it matches nothing,
// falls like a piece, and vanishes with an eaten piece beside or below it.
constexpr CellCode Stone = 8;
constexpr CellCode OffBoard = -1;  // what a read outside the grid gives; never stored
// Piece kinds are 1..MaxKindCount.
constexpr int MaxKindCount = 6;

constexpr int PlayfieldColumns = 8;
constexpr int PlayfieldRows = 10;  // row 0 is hidden above the visible field

}  // namespace pelundario
