/*
 * Turns strings into masks of lit dots and paints them with a shadow, an outline and a gradient
 * fill. textMask sets the glyphs out at one pixel a dot, then doubles the whole mask until it
 * reaches the scale; drawText pads that mask to give the effects room. Centred text and the font
 * sheet both go through drawText. Strings are read byte by byte, one character code each, so
 * Latin-1 works and multi-byte encodings do not.
 */
#include "text.h"

#include <algorithm>

#include "glyphs.h"

namespace pelundario::assets {
namespace {

constexpr int GlyphAdvance = GlyphColumns + 1;  // dots per character

// Scale2x: doubles a mask and rounds off its diagonal steps.
Mask scale2x(const Mask& in) {
  Mask out(in.width * 2, in.height * 2);
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      // A corner takes the value of its two nearest neighbours when they agree and each differs
      // from the one opposite it; otherwise it keeps p. With p, b and d unlit and a and c lit, the
      // upper left corner fills in, which softens the step. At the edges the neighbours lie one
      // dot outside, so Mask::at must accept that.
      const bool p = in.at(x, y);
      const bool a = in.at(x, y - 1), b = in.at(x + 1, y);
      const bool c = in.at(x - 1, y), d = in.at(x, y + 1);
      out.set(2 * x, 2 * y, (c == a && c != d && a != b) ? a : p);
      out.set(2 * x + 1, 2 * y, (a == b && a != c && b != d) ? b : p);
      out.set(2 * x, 2 * y + 1, (d == c && d != b && c != a) ? c : p);
      out.set(2 * x + 1, 2 * y + 1, (b == d && b != a && d != c) ? d : p);
    }
  return out;
}

Mask shifted(const Mask& m, int dx, int dy, int w, int h) {
  Mask out(w, h);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.at(x, y)) out.set(x + dx, y + dy);
  return out;
}

}  // namespace

// Leaves out the blank column after the last glyph: two characters at scale 2 give (2 * 6 - 1) * 2
// = 22 pixels, while textMask's mask is 24 wide. Without the early return an empty text would come
// out negative.
int textWidth(const std::string& text, int scale) {
  if (text.empty()) return 0;
  return (static_cast<int>(text.size()) * GlyphAdvance - 1) * scale;
}

Mask textMask(const std::string& text, int scale) {
  Mask base(static_cast<int>(text.size()) * GlyphAdvance, GlyphRows);
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast keeps codes above 127 from turning negative where char is signed. A character
    // without a glyph still takes up its advance, as a gap.
    const auto* rows = glyphFor(static_cast<unsigned char>(text[i]));
    if (rows == nullptr) continue;
    for (int y = 0; y < GlyphRows; ++y)
      for (int x = 0; x < GlyphColumns; ++x)
        if ((*rows)[y][x] == '#') base.set(static_cast<int>(i) * GlyphAdvance + x, y);
  }
  Mask m = base;
  // Scale 8 doubles three times. The scale must be a power of two: 3 would double once, while
  // textWidth would multiply by 3.
  for (int s = scale; s > 1; s /= 2) m = scale2x(m);
  return m;
}

void drawText(Canvas& canvas, int x, int y, const std::string& text, const TextStyle& style) {
  const Mask letters = textMask(text, style.scale);
  // Room for the outline plus the shadow's offset, so the shifted shadow still fits. The paint
  // calls step back by pad, which keeps (x, y) the corner of the letters themselves.
  const int pad = style.outline + style.shadow;
  const int w = letters.width + 2 * pad, h = letters.height + 2 * pad;
  const Mask body = shifted(letters, pad, pad, w, h);
  Mask outer = body;
  for (int i = 0; i < style.outline; ++i) outer = outer.dilated();
  if (style.shadow > 0) {
    const Mask shadow = shifted(outer, style.shadow, style.shadow, w, h);
    canvas.paint(shadow, x - pad, y - pad, style.shadowColour);
  }
  if (style.outline > 0) canvas.paint(outer, x - pad, y - pad, style.outlineColour);
  // The fill runs from the cap line to the baseline; descenders keep the bottom colour.
  const int span = std::max(1, GlyphCapRows * style.scale - 1);
  // The - 1 in span lets the last cap row reach the full weight: letters 14 rows high give a span
  // of 13, and 13 * 256 / 13 = 256. The rows below are held at 256.
  canvas.paint(body, x - pad, y - pad, [&](int, int my) {
    return mix(style.top, style.bottom, std::min(256, (my - pad) * 256 / span));
  });
}

void drawTextCentred(Canvas& canvas, int centreX, int y, const std::string& text,
                     const TextStyle& style) {
  drawText(canvas, centreX - textWidth(text, style.scale) / 2, y, text, style);
}

Canvas buildFontSheet() {
  constexpr int Cell = 16;
  // 10 x 14 letters from the top of the cell, descenders to its last row;
  // each glyph is drawn in a cell of its own, so no shadow spills over.
  constexpr int GlyphX = 3, GlyphY = 0;
  TextStyle style;
  style.scale = 2;
  style.top = 0xFFF8E2;
  style.bottom = 0xFFC04A;
  style.shadow = 1;
  style.shadowColour = 0x09061A;
  Canvas sheet(256, 256, 0);
  for (int code = 32; code <= 255; ++code) {
    if (code > 126 && glyphFor(static_cast<unsigned char>(code)) == nullptr) continue;
    // Code 65 goes to column 1, row 4, so its cell starts at (16, 64).
    const int cx = (code % 16) * Cell, cy = (code / 16) * Cell;
    Canvas cell(Cell, Cell, FontPanel);
    drawText(cell, GlyphX, GlyphY, std::string(1, static_cast<char>(code)), style);
    sheet.blit(cell, cx, cy);
  }
  return sheet;
}

}  // namespace pelundario::assets
