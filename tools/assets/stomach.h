// The stomach sheet (the gauge from empty to nearly full, and the frame in
// front of the speed bar) and the colour strip that gives the bar's colour.
#pragma once

#include <cstdint>

#include "canvas.h"

namespace pelundario::assets {

constexpr int StomachCell = 64;  // pixels
constexpr int StomachFillCells = 5;
// The speed frame's see-through window, in cell pixels (inclusive).
constexpr int SpeedWindowLeft = 35, SpeedWindowRight = 53;
constexpr int SpeedWindowTop = 6, SpeedWindowBottom = 58;

constexpr uint32_t SpeedBarColour = 0xFF6A2A;
constexpr uint32_t SpeedTroughColour = 0x0B0917;

// 384 x 64: cells 0..4 the stomach filling up, cell 5 the speed frame.
// withWord false: the speed frame without its word SPEED, for the game to
// write it in another language.
Canvas buildStomachSheet(bool withWord = true);
// 8 x 1: pixel (2, 0) is the speed bar's colour.
Canvas buildColourStrip();

}  // namespace pelundario::assets
