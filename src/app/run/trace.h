// One line of the headless run's trace: the state of the game after a
// frame as a JSON object, built into a fixed buffer without allocating.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelundario {

class Game;

// Longest line: 80 board digits, fifteen results, the effects and the
// numbers stay far below this.
constexpr size_t TraceLineCapacity = 2048;  // bytes

// Writes the line for frame into out (with a final '\n') and returns its
// length.
size_t formatTraceLine(Game& game, uint64_t frame, char (&out)[TraceLineCapacity]);

}  // namespace pelundario
