// The game's font covers printable ASCII and, at their Latin-1 codes, the
// accented small letters and the punctuation that Spanish, German, French,
// Portuguese and Italian need. Texts from outside (translations, player
// names) are UTF-8; this turns them into the font's one byte per letter.
#pragma once

#include <string>
#include <string_view>

namespace pelundario {

// The letters beyond ASCII that the font draws, as UTF-8.
constexpr std::string_view FontExtraLetters = "áéíóúñüöäßçèàêôãõïëìòùâîû¡¿«»";

// True when the font has a glyph for the code point.
bool fontHasGlyph(char32_t codePoint);

// One font cell per code point: ASCII as it is, the extra letters at their
// Latin-1 codes, a capital with an accent as its plain capital (the 16 px
// cell has no room above a capital), anything else, and every byte that is
// no valid UTF-8, as '?'.
std::string fontText(std::string_view utf8);

// Decodes the next code point of text at pos (advancing pos); false at the
// end. A byte that starts no valid sequence reads as U+FFFD.
bool nextCodePoint(std::string_view text, size_t& pos, char32_t& out);

// Code points of a UTF-8 text (invalid bytes count one each).
size_t codePointCount(std::string_view utf8);

}  // namespace pelundario
