// The 640 x 360 title picture: the logo, the four menu labels beside the
// cursor rows, a key hint and the hungry creature the game is about.
#pragma once

#include "canvas.h"

namespace pelundario::assets {

// withTexts false: the same picture without the tagline, the menu's labels
// and notes and the key hint, for the game to write them in another language.
Canvas buildTitle(bool withTexts = true);

}  // namespace pelundario::assets
