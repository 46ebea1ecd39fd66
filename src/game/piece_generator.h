// The random source of the piece kinds: a 32-bit linear congruential
// generator that starts in state 1 and is never seeded again, so every run
// of the program deals the same kinds, continuing from game to game.
#pragma once

#include <cstdint>

#include "game/cell_code.h"

namespace pelundario {

class PieceGenerator {
 public:
  // The next value, 0..32767.
  int nextValue();
  // A kind in 1..kindCount.
  CellCode nextKind(int kindCount);

  uint32_t state = 1;
};

}  // namespace pelundario
