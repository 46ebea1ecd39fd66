// Draws the game's letter forms into pictures at 1x, 2x, 4x or 8x (the
// larger sizes smoothed with the Scale2x rule), with a fill gradient, an
// outline and a drop shadow; and builds the 16 x 16 font sheet.
#pragma once

#include <cstdint>
#include <string>

#include "canvas.h"

namespace pelundario::assets {

struct TextStyle {
  int scale = 2;               // 1, 2, 4 or 8
  uint32_t top = 0xFFFFFF;     // fill at the top of the letters
  uint32_t bottom = 0xFFFFFF;  // fill at the bottom
  int outline = 0;             // outline thickness in pixels
  uint32_t outlineColour = 0;
  int shadow = 0;  // shadow offset down-right in pixels
  uint32_t shadowColour = 0;
};

// The lit pixels of a text, one glyph every 6 dots, at the given scale.
Mask textMask(const std::string& text, int scale);
int textWidth(const std::string& text, int scale);

void drawText(Canvas& canvas, int x, int y, const std::string& text, const TextStyle& style);
// x is the centre of the text.
void drawTextCentred(Canvas& canvas, int centreX, int y, const std::string& text,
                     const TextStyle& style);

// The font sheet: 256 x 256, cell n (16 x 16) holds character n for the
// printable ASCII codes and the Latin-1 letters of glyphs.h; every other
// cell is black.
Canvas buildFontSheet();

// The colour of the opaque font cells: black, as the ranking screen is
// cleared, so no strip shows behind its lines; the play background's score
// strip and its banner slot use it too, so text sits in them seamlessly.
constexpr uint32_t FontPanel = 0x000000;

}  // namespace pelundario::assets
