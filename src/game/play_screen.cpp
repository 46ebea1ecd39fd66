#include "game/play_screen.h"

#include <algorithm>

namespace pelundario {

namespace {

constexpr int PieceTile = 32;    // px, cells of the piece sheet
constexpr int StomachTile = 64;  // px, cells of the stomach sheet

constexpr int StomachX = 0, StomachY = 294;  // px
constexpr int StomachSteps = 5;              // gauge cells 0..4 over one stomachIncrement
constexpr int StomachLastCell = 4;

constexpr int SpeedBarX = 611, SpeedBarBottom = 323, SpeedBarWidth = 19;  // px
constexpr double SpeedBarScale = 2.12;                   // px per unit of fallSpeed
constexpr int SpeedBarColourColumn = 2;                  // pixel (2, 0) of the colour strip
constexpr int SpeedPictureX = 576, SpeedPictureY = 264;  // px
constexpr int SpeedPictureCell = 5;

constexpr int LampX = 604, LampTopY = 98;  // px; lamp 5 on top, lamp 1 at the bottom
constexpr int LampCount = 5;
constexpr int LampUnlitTile = 8, LampLitTile = 9;

}  // namespace

PlayScreen::PlayScreen(Screen& screen, const Match& match, const Playfield& field)
    : screen_(screen), match_(match), field_(field) {}

void PlayScreen::drawPlayfield(int left, int top) {
  for (int row = 1; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      screen_.drawTile(PieceSlot, left + PieceTile * column, top + PieceTile * row, PieceTile,
                       PieceTile, field_.cellAt(column, row));
    }
  }
}

void PlayScreen::drawNextPair(int left, int top) {
  screen_.drawTile(PieceSlot, left, top + PieceTile, PieceTile, PieceTile,
                   match_.vars().nextPivotKind);
  screen_.drawTile(PieceSlot, left, top, PieceTile, PieceTile, match_.vars().nextSatelliteKind);
}

void PlayScreen::drawStomachGauge() {
  const MatchVariables& v = match_.vars();
  const int cell = std::min(v.stomachFill * StomachSteps / v.stomachIncrement, StomachLastCell);
  screen_.drawTile(StomachSlot, StomachX, StomachY, StomachTile, StomachTile, cell);
}

void PlayScreen::drawSpeedGauge() {
  const int height = static_cast<int>(match_.vars().fallSpeed * SpeedBarScale);
  screen_.drawBar(ColourSlot, SpeedBarX, SpeedBarBottom - height, SpeedBarWidth, height,
                  SpeedBarColourColumn);
  screen_.drawTile(StomachSlot, SpeedPictureX, SpeedPictureY, StomachTile, StomachTile,
                   SpeedPictureCell);
}

void PlayScreen::drawKindLamps() {
  for (int lamp = LampCount; lamp >= 1; --lamp) {
    // Five lamps for up to six kinds: the first kind is always dealt, so each
    // lamp stands for one kind beyond it and kindCount - 1 of them are lit.
    const int tile = match_.vars().kindCount > lamp ? LampLitTile : LampUnlitTile;
    screen_.drawTile(PieceSlot, LampX, LampTopY + PieceTile * (LampCount - lamp), PieceTile,
                     PieceTile, tile);
  }
}

}  // namespace pelundario
