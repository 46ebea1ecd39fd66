/*
 * Paints the glyph sheet and holds the look of each letter style. The sheet starts out all key
 * green, gets its panel colours in row 0, and then one block of cells per style. Within a block
 * the character code alone fixes the cell, so codes without a glyph leave a gap instead of
 * shifting later ones.
 */
#include "letter_sheet.h"

#include <string>

#include "glyphs.h"

namespace pelundario::assets {

TextStyle paintedStyle(LetterStyle style) {
  TextStyle s;
  switch (style) {
    case LetterStyle::Hint:
      s.scale = 2;
      s.top = 0xFFFFFF;
      s.bottom = 0xC8C0FF;
      s.shadow = 1;
      s.shadowColour = 0x0A0616;
      break;
    case LetterStyle::Key:
    case LetterStyle::Label:
      s.scale = 2;
      s.top = style == LetterStyle::Key ? 0xFFFFFF : 0xFFF4D8;
      s.bottom = style == LetterStyle::Key ? 0xC8C0FF : 0xFFBE52;
      s.outline = 1;
      s.outlineColour = 0x0B0818;
      break;
    case LetterStyle::Note:
    // Count is the number of styles, not a style the sheet loop reaches.
    case LetterStyle::Count:
      s.scale = 1;
      s.top = 0xD8D0FF;
      s.bottom = 0xA89EE8;
      s.shadow = 1;
      s.shadowColour = 0x0B0818;
      break;
  }
  return s;
}

Canvas buildLetterSheet() {
  Canvas sheet(letters::SheetWidth, letters::SheetHeight, KeyGreen);
  for (int c = 0; c < static_cast<int>(PanelColour::Count); ++c)
    sheet.set(c, 0, letters::panelColour(static_cast<PanelColour>(c)));
  for (int s = 0; s < static_cast<int>(LetterStyle::Count); ++s) {
    const auto style = static_cast<LetterStyle>(s);
    const bool large = letters::large(style);
    const int w = large ? letters::LargeCellWidth : letters::SmallCellWidth;
    const int h = large ? letters::LargeCellHeight : letters::SmallCellHeight;
    const int ox = large ? letters::LargeOriginX : 0, oy = large ? letters::LargeOriginY : 0;
    const int columns = letters::SheetWidth / w;
    for (int code = 1; code < letters::CodeCount; ++code) {
      if (code == ' ' || glyphFor(static_cast<unsigned char>(code)) == nullptr) continue;
      // A canvas of its own clips the glyph, so an outline or shadow cannot spill into the
      // neighbouring cell.
      Canvas cell(w, h, KeyGreen);
      drawText(cell, ox, oy, std::string(1, static_cast<char>(code)), paintedStyle(style));
      // SectionTop is indexed by the enum value, so both must keep the same order. With 32
      // columns, code 65 would land in column 1, row 2.
      sheet.blit(cell, (code % columns) * w, letters::SectionTop[s] + (code / columns) * h);
    }
  }
  return sheet;
}

}  // namespace pelundario::assets
