/*
 * Draws text as tiles and panels as bars, both through HintSlot. Text is one byte per letter, and
 * tileOf turns a style and a byte into a tile number. lettersWidth is the shared measure:
 * centring, shortening and the returned box all rest on it, so a change to the spacing must be
 * made there and in drawLetters' step together.
 */
#include "gfx/letters.h"

#include <iterator>

namespace pelundario {

namespace {

constexpr uint32_t PanelColours[] = {
    0x221A48,  // Fill
    0x7A6CD0,  // Light
    0x0A0816,  // Dark
    0x3A2F78,  // Frame
    0x30276A,  // Highlight
    0x0E0B20,  // Strip
    0x5A4EA0,  // StripLine
    0x251D4C,  // HelpFill
};
// Catches a missing or extra colour, but not a wrong order; the entries must follow PanelColour.
static_assert(std::size(PanelColours) == static_cast<size_t>(PanelColour::Count));

int tileOf(LetterStyle style, unsigned char code) {
  const int s = static_cast<int>(style);
  if (code >= letters::CodeCount) code = '?';
  if (letters::large(style)) {
    constexpr int columns = letters::SheetWidth / letters::LargeCellWidth;
    // Skips the whole tile rows above the style's section, then counts on by the code itself. With
    // 16 columns and a section four rows down, code 65 would be tile 4 * 16 + 65 = 129. A section
    // top must be a multiple of the cell height, or the division picks the wrong row.
    return letters::SectionTop[s] / letters::LargeCellHeight * columns + code;
  }
  constexpr int columns = letters::SheetWidth / letters::SmallCellWidth;
  return letters::SectionTop[s] / letters::SmallCellHeight * columns + code;
}

}  // namespace

uint32_t letters::panelColour(PanelColour colour) {
  return PanelColours[static_cast<int>(colour)];
}

int lettersWidth(std::string_view text, LetterStyle style) {
  if (text.empty()) return 0;
  // Each glyph is five dots wide with one dot of space after it.
  const int dot = letters::advance(style) / 6;
  // The last letter's trailing space is left off: three letters with an advance of 12 measure 36 -
  // 2 = 34.
  return static_cast<int>(text.size()) * letters::advance(style) - dot;
}

TextBox drawLetters(Screen& screen, int x, int y, std::string_view text, LetterStyle style) {
  const bool large = letters::large(style);
  const int cellW = large ? letters::LargeCellWidth : letters::SmallCellWidth;
  const int cellH = large ? letters::LargeCellHeight : letters::SmallCellHeight;
  const int originX = large ? letters::LargeOriginX : 0;
  const int originY = large ? letters::LargeOriginY : 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<unsigned char>(text[i]);
    // Nothing is drawn, but the gap remains, since each position comes from the index i.
    if (code == ' ') continue;
    // Subtracting the origin puts a large letter itself, not the corner of its cell, at x, y.
    screen.drawTile(HintSlot, x + static_cast<int>(i) * letters::advance(style) - originX,
                    y - originY, cellW, cellH, tileOf(style, code));
  }
  // One pixel of outline all round, or a shadow one pixel down and right.
  return {x - 1, y - 1, lettersWidth(text, style) + 2, letters::lineHeight(style) + 2};
}

TextBox drawLettersCentred(Screen& screen, int centreX, int y, std::string_view text,
                           LetterStyle style) {
  return drawLetters(screen, centreX - lettersWidth(text, style) / 2, y, text, style);
}

// Drops letters from the end until the rest fits with its two dots, then drops spaces left before
// them. One byte is one letter, so pop_back never splits one. When even the dots are too wide,
// they are returned alone.
std::string fittedLetters(std::string_view text, LetterStyle style, int width) {
  if (lettersWidth(text, style) <= width) return std::string(text);
  std::string cut(text);
  while (!cut.empty() && lettersWidth(cut + "..", style) > width) cut.pop_back();
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + "..";
}

void fillPanel(Screen& screen, int x, int y, int width, int height, PanelColour colour) {
  // Passes the colour's index, not its RGB value.
  screen.drawBar(HintSlot, x, y, width, height, static_cast<int>(colour));
}

// Later bars win where they cross, so the dark edges own the top-right and bottom-left corners.
// The inner frame sits two pixels in on each side, which needs a panel more than 4 px wide and
// high.
void drawFramedPanel(Screen& screen, int x, int y, int width, int height) {
  fillPanel(screen, x, y, width, height, PanelColour::Fill);
  fillPanel(screen, x, y, width, 1, PanelColour::Light);
  fillPanel(screen, x, y, 1, height, PanelColour::Light);
  fillPanel(screen, x, y + height - 1, width, 1, PanelColour::Dark);
  fillPanel(screen, x + width - 1, y, 1, height, PanelColour::Dark);
  fillPanel(screen, x + 2, y + 2, width - 4, 1, PanelColour::Frame);
  fillPanel(screen, x + 2, y + height - 3, width - 4, 1, PanelColour::Frame);
  fillPanel(screen, x + 2, y + 2, 1, height - 4, PanelColour::Frame);
  fillPanel(screen, x + width - 3, y + 2, 1, height - 4, PanelColour::Frame);
}

}  // namespace pelundario
