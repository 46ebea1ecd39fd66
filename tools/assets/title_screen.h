// The 640 x 360 title picture: the logo, the four menu labels beside the
// cursor rows, a key hint and the hungry creature the game is about.
#pragma once

#include "canvas.h"

namespace pelundario::assets {

Canvas buildTitle();

}  // namespace pelundario::assets
