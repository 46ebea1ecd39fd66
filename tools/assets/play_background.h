// The 640 x 360 play background, laid out for the play screen: the well,
// the spawn row above it, the NEXT box, the kind lamps, the speed gauge, the
// stomach and the score strip, each panel labelled.
#pragma once

#include "canvas.h"
#include "text.h"

namespace pelundario::assets {

constexpr int ScreenWidth = 640, ScreenHeight = 360;

// The panels' colours and the style of their labels, which the versus
// screen shares so that both play screens look alike.
constexpr uint32_t PanelFill = 0x251D4C;
constexpr uint32_t PanelLight = 0x6C5FC0;
constexpr uint32_t PanelDark = 0x0C0919;
constexpr uint32_t WellFrame = 0x8C7FE0;
TextStyle labelStyle(int scale);

// The backdrop shared by the play background and the title.
void drawBackdrop(Canvas& canvas, uint32_t top, uint32_t bottom);

// withTexts false: the same without the panels' words (the keys stay), for
// the game to write them in another language.
Canvas buildPlayBackground(bool withTexts = true);

}  // namespace pelundario::assets
