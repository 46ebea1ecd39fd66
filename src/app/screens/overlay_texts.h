// The pictures' own words when they are not the pictures' English: the
// title's tagline, menu labels and notes and key hint, and the play
// background's panel labels and how-to-play panel, written over pictures
// that have none (img\titlebase.bmp, img\gamebgbase.bmp) in the pictures'
// letters (gfx/letters.h: the pictures' own styles, set as they set them).
// The start level beside ENDLESS is written the same way in any language.
#pragma once

#include <string>
#include <vector>

#include "app/catalog.h"
#include "gfx/letters.h"
#include "gfx/screen.h"

namespace pelundario {

// The pictures of TitleSlot and BackgroundSlot for English, which are the
// ones the game always had, and for any other language.
constexpr const char* TitlePicture = "img\\title.bmp";
constexpr const char* TitleBasePicture = "img\\titlebase.bmp";
constexpr const char* PlayPicture = "img\\gamebg.bmp";
constexpr const char* PlayBasePicture = "img\\gamebgbase.bmp";
constexpr const char* StomachPicture = "img\\stomach.bmp";
constexpr const char* StomachBasePicture = "img\\stomachbase.bmp";

// One text over a picture and the stretch of its line it must keep to.
struct OverlayText {
  std::string text;  // the font's letters
  LetterStyle style;
  int x, y;                 // where it starts
  int areaLeft, areaRight;  // px; the text must lie within
  int areaBottom = 360;     // px; and above
};

// What the title writes over its picture: with an empty catalog only the
// start level (when it is not 1); else every word of the title too.
std::vector<OverlayText> titleTexts(const Catalog& catalog, int startLevel);
// What the play screen writes over its background: nothing for English.
std::vector<OverlayText> playTexts(const Catalog& catalog);

void drawOverlayTexts(Screen& screen, const std::vector<OverlayText>& texts);

}  // namespace pelundario
