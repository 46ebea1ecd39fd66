// The versus pictures: the 640 x 360 background of the two-board play
// screen, and the versus sheet with the stone tile.
#pragma once

#include "canvas.h"

namespace pelundario::assets {

Canvas buildVersusBackground();
// 32 x 32 cells on key green: cell 0 the stone, the only one so far.
Canvas buildVersusSheet();

}  // namespace pelundario::assets
