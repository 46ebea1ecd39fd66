/*
 * Each draw advances the shared state once: from state 1 the first value is 41, which with
 * kindCount 5 gives kind 2.
 */
#include "game/piece_generator.h"

namespace pelundario {

namespace {
constexpr uint32_t Multiplier = 214013;
constexpr uint32_t Increment = 2531011;
}  // namespace

int PieceGenerator::nextValue() {
  state = state * Multiplier + Increment;  // wraps modulo 2^32 on purpose
  return static_cast<int>((state >> 16) & 0x7FFF);
}

// kindCount must not be zero, as it is the divisor.
CellCode PieceGenerator::nextKind(int kindCount) {
  return static_cast<CellCode>(nextValue() % kindCount + 1);
}

}  // namespace pelundario
