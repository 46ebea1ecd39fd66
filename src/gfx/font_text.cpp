/*
 * Turns UTF-8 into the font's single-byte codes. nextCodePoint is the one decoder, and the other
 * functions loop over it; each true return moves pos on by at least a byte, so those loops end
 * even on broken input. fontText keeps what fontHasGlyph accepts and looks for a plain capital for
 * the rest.
 */
#include "gfx/font_text.h"

namespace pelundario {

namespace {

constexpr char32_t Invalid = 0xFFFD;

// Capitals with an accent, each with the plain capital the font draws.
struct PlainCapital {
  char32_t accented;
  char plain;
};
constexpr PlainCapital PlainCapitals[] = {
    {U'Á', 'A'}, {U'À', 'A'}, {U'Â', 'A'}, {U'Ã', 'A'}, {U'Ä', 'A'}, {U'Ç', 'C'},
    {U'É', 'E'}, {U'È', 'E'}, {U'Ê', 'E'}, {U'Ë', 'E'}, {U'Í', 'I'}, {U'Ì', 'I'},
    {U'Î', 'I'}, {U'Ï', 'I'}, {U'Ñ', 'N'}, {U'Ó', 'O'}, {U'Ò', 'O'}, {U'Ô', 'O'},
    {U'Õ', 'O'}, {U'Ö', 'O'}, {U'Ú', 'U'}, {U'Ù', 'U'}, {U'Û', 'U'}, {U'Ü', 'U'},
};

}  // namespace

bool nextCodePoint(std::string_view text, size_t& pos, char32_t& out) {
  if (pos >= text.size()) return false;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    out = lead;
    ++pos;
    // C0 and C1 could only begin overlong forms, and F5 and up would pass U+10FFFF, so both keep
    // length 0, as does a stray continuation byte.
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07;
  }
  // A bad or cut-off sequence uses up one byte only, so a good letter behind it survives: E2
  // followed by "A" gives U+FFFD, then "A".
  if (length == 0 || pos + length > text.size()) {
    out = Invalid;
    ++pos;
    return true;
  }
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      out = Invalid;
      ++pos;
      return true;
    }
    // Each continuation byte adds six bits: for C3 A9, 3 shifted by six plus 0x29 makes 0xE9.
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no letters.
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
    out = Invalid;
    ++pos;
    return true;
  }
  out = value;
  pos += length;
  return true;
}

size_t codePointCount(std::string_view utf8) {
  size_t count = 0, pos = 0;
  char32_t c;
  while (nextCodePoint(utf8, pos, c)) ++count;
  return count;
}

bool fontHasGlyph(char32_t codePoint) {
  if (codePoint >= 32 && codePoint <= 126) return true;
  size_t pos = 0;
  char32_t c;
  while (nextCodePoint(FontExtraLetters, pos, c)) {
    if (c == codePoint) return true;
  }
  return false;
}

std::string fontText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  char32_t c;
  while (nextCodePoint(utf8, pos, c)) {
    if (c == '\n' || fontHasGlyph(c)) {
      // The cast keeps the low byte, which is the Latin-1 code only because every extra letter
      // lies below U+0100.
      out += static_cast<char>(static_cast<unsigned char>(c));
      continue;
    }
    // Stays '?' for U+FFFD and for separate combining accents too.
    char shown = '?';
    for (const PlainCapital& capital : PlainCapitals) {
      if (capital.accented == c) shown = capital.plain;
    }
    out += shown;
  }
  return out;
}

}  // namespace pelundario
