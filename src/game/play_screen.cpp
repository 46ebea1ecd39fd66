#include "game/play_screen.h"

#include <algorithm>
#include <cstdio>

namespace pelundario {

namespace {

constexpr int PieceTile = 32;    // px, cells of the piece sheet
constexpr int StomachTile = 64;  // px, cells of the stomach sheet

constexpr int StomachSteps = 5;  // gauge cells 0..4 over one stomachIncrement
constexpr int StomachLastCell = 4;

constexpr int SpeedBarWidth = 19;        // px
constexpr double SpeedBarScale = 2.12;   // px per unit of fallSpeed
constexpr int SpeedBarColourColumn = 2;  // pixel (2, 0) of the colour strip
constexpr int SpeedPictureCell = 5;

constexpr int LampCount = 5;  // lamp 5 on top, lamp 1 at the bottom
constexpr int LampUnlitTile = 8, LampLitTile = 9;

// Room for the words and four 32-bit numbers with their signs.
constexpr int ScoreLineSize = 80;

}  // namespace

PlayScreen::PlayScreen(Screen& screen, const Match& match, const Playfield& field)
    : screen_(screen), match_(match), field_(field) {}

void PlayScreen::drawPlayfield(int left, int top) {
  for (int row = 1; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      const CellCode code = field_.cellAt(column, row);
      if (code == Stone) {
        screen_.drawTile(VersusPartsSlot, left + PieceTile * column, top + PieceTile * row,
                         PieceTile, PieceTile, StoneTile);
        continue;
      }
      screen_.drawTile(PieceSlot, left + PieceTile * column, top + PieceTile * row, PieceTile,
                       PieceTile, code);
    }
  }
}

void PlayScreen::drawPair(int left, int top) {
  const MatchVariables& v = match_.vars();
  if (v.pairPhase != PairPhase::Control) return;
  screen_.drawTile(PieceSlot, left + PieceTile * v.pivotColumn, top + PieceTile * v.pivotRow,
                   PieceTile, PieceTile, v.pivotKind);
  screen_.drawTile(PieceSlot, left + PieceTile * v.satelliteColumn(),
                   top + PieceTile * v.satelliteRow(), PieceTile, PieceTile, v.satelliteKind);
}

void PlayScreen::drawNextPair(int left, int top) {
  screen_.drawTile(PieceSlot, left, top + PieceTile, PieceTile, PieceTile,
                   match_.vars().nextPivotKind);
  screen_.drawTile(PieceSlot, left, top, PieceTile, PieceTile, match_.vars().nextSatelliteKind);
}

void PlayScreen::drawStomachGauge(const PlayLayout& layout) {
  const MatchVariables& v = match_.vars();
  const int cell = std::min(v.stomachFill * StomachSteps / v.stomachIncrement, StomachLastCell);
  screen_.drawTile(StomachSlot, layout.stomach.x, layout.stomach.y, StomachTile, StomachTile, cell);
}

void PlayScreen::drawSpeedGauge(const PlayLayout& layout) {
  const int height = static_cast<int>(match_.vars().fallSpeed * SpeedBarScale);
  screen_.drawBar(ColourSlot, layout.speedBar.x, layout.speedBar.y - height, SpeedBarWidth, height,
                  SpeedBarColourColumn);
  screen_.drawTile(StomachSlot, layout.speedPicture.x, layout.speedPicture.y, StomachTile,
                   StomachTile, SpeedPictureCell);
}

void PlayScreen::drawKindLamps(const PlayLayout& layout) {
  for (int lamp = LampCount; lamp >= 1; --lamp) {
    // Five lamps for up to six kinds: the first kind is always dealt, so each
    // lamp stands for one kind beyond it and kindCount - 1 of them are lit.
    const int tile = match_.vars().kindCount > lamp ? LampLitTile : LampUnlitTile;
    screen_.drawTile(PieceSlot, layout.kindLamps.x,
                     layout.kindLamps.y + PieceTile * (LampCount - lamp), PieceTile, PieceTile,
                     tile);
  }
}

void PlayScreen::drawScoreLine(const PlayLayout& layout) {
  char line[ScoreLineSize];
  const MatchVariables& v = match_.vars();
  std::snprintf(line, sizeof line, "SCORE:%d  EAT:%d TIME:%d GT%d", v.score, v.eatCount,
                v.clockSeconds, static_cast<int>(v.mode));
  screen_.drawText(FontSlot, layout.scoreLine.x, layout.scoreLine.y, line);
}

void PlayScreen::drawBoard(const PlayLayout& layout) {
  drawStomachGauge(layout);
  if (layout.speedGaugeShown) drawSpeedGauge(layout);
  drawPlayfield(layout.board.x, layout.board.y);
  drawNextPair(layout.preview.x, layout.preview.y);
  drawPair(layout.board.x, layout.board.y);
  if (layout.kindLampsShown) drawKindLamps(layout);
}

}  // namespace pelundario
