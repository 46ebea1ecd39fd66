// The game's own 5 x 7 letter forms (lower case with descenders below): printable ASCII, drawn for
// this game, the accented small letters and the punctuation of five more languages at their
// Latin-1 codes, plus four arrows (codes 1 to 4) that only the pictures use.
#pragma once

#include <array>

namespace pelundario::assets {

constexpr int GlyphColumns = 5;
constexpr int GlyphRows = 8;     // the last one only for descenders
constexpr int GlyphCapRows = 7;  // capitals and the baseline

constexpr char ArrowUp = 1;
constexpr char ArrowDown = 2;
constexpr char ArrowLeft = 3;
constexpr char ArrowRight = 4;

// Rows top to bottom, '#' for a lit dot; nullptr when the code has no glyph.
const std::array<const char*, GlyphRows>* glyphFor(unsigned char code);

}  // namespace pelundario::assets
