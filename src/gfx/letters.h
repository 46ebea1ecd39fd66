// Text and panels drawn at run time in the look of the painted pictures: the
// game's 5 x 7 letters in the styles the title and the play background paint
// them in, taken glyph by glyph from one keyed sheet (img/hints.bmp), and
// flat rectangles in the pictures' panel colours, taken from the sheet's
// first pixel row. A text drawn here is pixel for pixel the text the picture
// generator paints at the same place, so a hint redrawn with other keys
// sits in its picture as if painted there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/screen.h"

namespace pelundario {

enum class LetterStyle : uint8_t {
  Hint,   // white to lavender with a shadow: the title's bottom line
  Key,    // white to lavender, outlined: the keys of the play screen's panel
  Label,  // gold, outlined: labels and headings
  Note,   // small lavender letters with a shadow
  Count
};

// The colours of the pictures' panels, in the sheet's first row in this order.
enum class PanelColour : uint8_t {
  Fill,       // the title menu's panel
  Light,      // its lit top and left edge
  Dark,       // its dark bottom and right edge
  Frame,      // the inner frame line
  Highlight,  // behind the selected row
  Strip,      // the title's bottom strip
  StripLine,  // the lines above and below it
  HelpFill,   // the play screen's help panel
  Count
};

// The glyphs that stand for the arrow keys (the sheet's codes 1 to 4).
constexpr char ArrowUpGlyph = 1;
constexpr char ArrowDownGlyph = 2;
constexpr char ArrowLeftGlyph = 3;
constexpr char ArrowRightGlyph = 4;

namespace letters {

constexpr int CodeCount = 256;  // codes 0 .. 255: ASCII and the font's Latin-1 letters
constexpr int SheetWidth = 192;                         // px
constexpr int LargeCellWidth = 12, LargeCellHeight = 20;  // px, a double-size glyph with its edges
constexpr int SmallCellWidth = 6, SmallCellHeight = 10;   // px
// Where a glyph's top-left dot sits in its cell: room for the outline.
constexpr int LargeOriginX = 1, LargeOriginY = 1;  // px
// The first pixel row of every section, in LetterStyle order; the palette
// row sits above them all.
constexpr int SectionTop[] = {20, 340, 660, 980};  // px
constexpr int SheetHeight = 1060;                  // px

constexpr bool large(LetterStyle style) {
  return style != LetterStyle::Note;
}
constexpr int advance(LetterStyle style) {
  return large(style) ? 12 : 6;
}  // px per character
constexpr int lineHeight(LetterStyle style) {
  return large(style) ? 16 : 8;
}  // px: capitals and descenders

// The packed colour (red in the low byte) of each PanelColour.
uint32_t panelColour(PanelColour colour);

}  // namespace letters

// The drawn extent of a text: every pixel its letters, outline or shadow
// may light lies inside.
struct TextBox {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
};

// The width of text's letters, from the first lit column to the last.
int lettersWidth(std::string_view text, LetterStyle style);
// Draws text with its letters' top-left at (x, y); returns its extent.
TextBox drawLetters(Screen& screen, int x, int y, std::string_view text, LetterStyle style);
// The same centred on centreX, as the pictures centre their texts.
TextBox drawLettersCentred(Screen& screen, int centreX, int y, std::string_view text,
                           LetterStyle style);
// text when it fits width px; else its longest beginning that fits with
// ".." after it.
std::string fittedLetters(std::string_view text, LetterStyle style, int width);

void fillPanel(Screen& screen, int x, int y, int width, int height, PanelColour colour);
// A raised panel with an inner frame line, as the title's menu panel.
void drawFramedPanel(Screen& screen, int x, int y, int width, int height);

}  // namespace pelundario
