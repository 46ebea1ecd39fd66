// The sheet the game draws run-time text and panels from (gfx/letters.h):
// the panel colours in its first row, then every glyph in each style the
// pictures use, one glyph a cell on key green.
#pragma once

#include "canvas.h"
#include "gfx/letters.h"
#include "text.h"

namespace pelundario::assets {

// The style the pictures paint each LetterStyle in.
TextStyle paintedStyle(LetterStyle style);

Canvas buildLetterSheet();

}  // namespace pelundario::assets
