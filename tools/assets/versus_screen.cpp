/*
 * Builds the two-board background and the stone tile for versus play. The background is two
 * mirrored wells, 256 pixels wide each, with a 128 pixel panel between them that holds a share for
 * each player on either side of its centre line. buildVersusBackground paints the wells before the
 * middle, because the panel trims the rails the wells put at its edges. The stone is made apart
 * from that, as a rounded mask that is outlined, shaded and then cracked.
 */
#include "versus_screen.h"

#include <cmath>

#include "pieces.h"
#include "play_background.h"
#include "stomach.h"
#include "text.h"

namespace pelundario::assets {
namespace {

// Where the versus screen draws (pixels, top-left corners); the game's
// versus layout holds the same numbers.
constexpr int WellTop = 16, WellColumns = 8, WellRows = 10;
// With 32 pixel tiles a well is 8 * 32 = 256 wide, so the left one ends where the middle begins
// and the right one ends at x 640.
constexpr int LeftWell = 0, RightWell = 384;
constexpr int MiddleLeft = 256, MiddleRight = 384;
constexpr int NextY = 64, LeftNextX = 272, RightNextX = 336;
constexpr int LampY = 144;
constexpr int StomachY = 208;
// The wells end at y 16 + 10 * 32 = 336. Four pixels of dark edge follow, then the score strip at
// 340; the upper strip fills the 16 rows above the wells.
constexpr int StripTop = 340, StonesTop = 0, StripHeight = 16;
constexpr int PauseX = 280, PauseY = 296, PauseWidth = 5 * 16;
constexpr int LabelY = 168;  // WIN / LOSE / DRAW and the count-in, centred on each well

constexpr uint32_t StoneBase = 0x8A8496;

void drawWell(Canvas& bg, int left) {
  const int right = left + WellColumns * TileSize;
  const int bottom = WellTop + WellRows * TileSize;
  // A rail on the side that faces the middle panel.
  if (left > 0) {
    // The rail lies outside the well, in the middle's columns. The panel, painted later over x 258
    // to 381, covers two of its four columns; what stays is one column of frame and the bright
    // line, at x 382 here and x 257 for the left well.
    bg.fillRect(left - 4, WellTop - 4, 4, bottom - WellTop + 4, WellFrame);
    bg.fillRect(left - 2, WellTop - 4, 1, bottom - WellTop + 4, 0xC8C0FF);
  } else {
    bg.fillRect(right, WellTop - 4, 4, bottom - WellTop + 4, WellFrame);
    bg.fillRect(right + 1, WellTop - 4, 1, bottom - WellTop + 4, 0xC8C0FF);
  }
  bg.fillRect(left, bottom, right - left, 4, PanelDark);
  bg.fillRect(left, WellTop, right - left, TileSize, 0x0F0B22);
  // Dashes of four pixels along the last line of the top row, which gets no cells. Both wells
  // start at a multiple of 8, so both begin with a lit dash.
  for (int x = left; x < right; ++x)
    bg.set(x, WellTop + TileSize - 1, (x / 4) % 2 == 0 ? 0xE0505A : 0x0F0B22);
  for (int r = 1; r < WellRows; ++r)
    for (int c = 0; c < WellColumns; ++c)
      drawEmptyCell(bg, left + c * TileSize, WellTop + r * TileSize);
  // Text strips in the colour of the font cells: waiting stones above, the
  // score below.
  bg.fillRect(left, StonesTop, right - left, StripHeight, FontPanel);
  bg.fillRect(left, StripTop, right - left, StripHeight, FontPanel);
  // Two thin lines over the cells mark the first and last rows of the 16 pixel band where the
  // labels go. They must follow the cells, which would cover them.
  bg.fillRect(left, LabelY, right - left, 1, 0x3A2F78);
  bg.fillRect(left, LabelY + StripHeight - 1, right - left, 1, 0x3A2F78);
}

void drawMiddle(Canvas& bg) {
  const int width = MiddleRight - MiddleLeft, centre = (MiddleLeft + MiddleRight) / 2;
  bg.bevelPanel(MiddleLeft + 2, 0, width - 4, ScreenHeight, PanelFill, PanelLight, PanelDark);
  TextStyle vs = labelStyle(4);
  vs.top = 0xFFF2A0;
  vs.bottom = 0xFF6A3A;
  vs.outline = 2;
  vs.outlineColour = 0x1A0C26;
  drawTextCentred(bg, centre, 6, "VS", vs);
  // The scale 1 labels start 12 pixels above what they name. NEXT ends at y 58 and its boxes'
  // border begins at y 61.
  drawTextCentred(bg, centre, NextY - 12, "NEXT", labelStyle(1));
  for (int x : {LeftNextX, RightNextX}) {
    // Each box holds two tiles, one above the other, with three pixels of border on every side.
    bg.insetPanel(x - 3, NextY - 3, TileSize + 6, 2 * TileSize + 6, 0x17122F, PanelLight,
                  PanelDark);
  }
  drawTextCentred(bg, centre, LampY - 12, "WINS", labelStyle(1));
  // Four cells fill the 128 pixels exactly, and the divider painted over them leaves two for each
  // player.
  for (int i = 0; i < 4; ++i) drawEmptyCell(bg, MiddleLeft + i * TileSize, LampY);
  bg.fillRect(centre - 1, LampY, 2, TileSize, PanelLight);
  drawTextCentred(bg, centre, StomachY - 12, "TUMMY", labelStyle(1));
  // Two stomach cells of 64 pixels fit side by side here, one on each side of the divider.
  bg.fillRect(MiddleLeft + 2, StomachY, width - 4, StomachCell, 0x17122F);
  bg.fillRect(centre - 1, StomachY, 2, StomachCell, PanelLight);
  bg.insetPanel(PauseX - 4, PauseY - 4, PauseWidth + 8, StripHeight + 8, FontPanel, PanelLight,
                PanelDark);
  bg.fillRect(PauseX, PauseY, PauseWidth, StripHeight, FontPanel);
}

// A grey block with a crack: it matches nothing, so it looks like no piece.
Canvas renderStone() {
  // The block spans 3 to 29 in the tile, which leaves room for the outline added by dilated().
  const double c = TileSize / 2.0, half = 13.0, corner = 5.0;
  const Mask shape = shapeMask(TileSize, TileSize, [&](double x, double y) {
    const double ax = std::fabs(x - c), ay = std::fabs(y - c);
    if (ax > half || ay > half) return false;
    const double inner = half - corner;
    if (ax <= inner || ay <= inner) return true;
    // This decides only the corner squares, where both distances exceed 8. At (11, 11) the sum is
    // 9 + 9 = 18, within 25, so the point is in; at (12, 12) it is 32 and the point is cut off.
    return (ax - inner) * (ax - inner) + (ay - inner) * (ay - inner) <= corner * corner;
  });
  Canvas tile(TileSize, TileSize, KeyGreen);
  tile.paint(shape.dilated(), 0, 0, outlineColour(StoneBase));
  const std::vector<int> depth = shape.depth(3);
  tile.paint(shape, 0, 0, [&](int x, int y) {
    return shadedColour(StoneBase, (x - c) / half, (y - c) / half, depth[y * TileSize + x], 2);
  });
  // The crack: a jagged dark line from the upper edge towards the middle.
  constexpr int Crack[][2] = {{14, 5},  {15, 6},  {15, 7},  {14, 8},  {13, 9},  {13, 10}, {14, 11},
                              {15, 12}, {16, 13}, {17, 13}, {18, 14}, {12, 11}, {11, 12}};
  // Painted over the finished shading. The colour is derived from StoneBase, so the crack follows
  // a change of the stone's colour.
  for (const auto& p : Crack) tile.set(p[0], p[1], shade(StoneBase, 60));
  return tile;
}

}  // namespace

Canvas buildVersusBackground() {
  Canvas bg(ScreenWidth, ScreenHeight);
  drawBackdrop(bg, 0x2D2360, 0x161230);
  drawWell(bg, LeftWell);
  drawWell(bg, RightWell);
  drawMiddle(bg);
  return bg;
}

Canvas buildVersusSheet() {
  // The sheet is exactly one tile wide, so a second cell needs a wider canvas as well as another
  // blit.
  Canvas sheet(TileSize, TileSize, KeyGreen);
  sheet.blit(renderStone(), 0, 0);
  return sheet;
}

}  // namespace pelundario::assets
