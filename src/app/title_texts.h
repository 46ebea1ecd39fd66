// The title's own words when they are not the picture's English: the
// tagline, the menu's labels and notes and the key hint, written over the
// title picture that has none, in the picture's letters (the font's glyphs
// set as tightly as the picture sets them, and the notes' small letters).
// The start level beside ENDLESS is written the same way in any language.
#pragma once

#include <string>
#include <vector>

#include "app/catalog.h"
#include "gfx/screen.h"

namespace pelundario {

// The slots the title's words are drawn from (loaded with the others).
constexpr int LettersSlot = 6;    // img\letters.bmp, keyed green
constexpr int TitleBaseSlot = 7;  // img\titlebase.bmp

enum class LetterSize { Large, Small };

// One text of the title and the box it must stay within.
struct TitleText {
  std::string text;  // the font's letters
  LetterSize size;
  int x, y;                 // where it starts
  int areaLeft, areaRight;  // px; the text must lie within
};

// Pixels from the first letter's start to the last one's end.
int letterWidth(const std::string& text, LetterSize size);

// What the title writes over its picture: with an empty catalog only the
// start level (when it is not 1); else every word of the title too.
std::vector<TitleText> titleTexts(const Catalog& catalog, int startLevel);

// Draws them (the caller has drawn the title picture fitting the catalog:
// TitleSlot for English, TitleBaseSlot for any other language).
void drawTitleTexts(Screen& screen, const std::vector<TitleText>& texts);

}  // namespace pelundario
