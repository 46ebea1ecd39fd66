#include "play_background.h"

#include "glyphs.h"
#include "pieces.h"
#include "stomach.h"
#include "text.h"

namespace pelundario::assets {
namespace {

// Where the play screen draws (pixels, top-left corners).
constexpr int WellLeft = 68, WellTop = 16;  // cell (0, 0); rows 1..9 are visible
constexpr int WellColumns = 8, WellRows = 10;
constexpr int NextX = 15, NextY = 40;
constexpr int LampX = 604, LampTop = 98, LampCount = 5;
constexpr int GaugeX = 576, GaugeY = 264;
constexpr int BarLeft = 611, BarRight = 629, BarBottom = 322, BarMax = 53;
constexpr int StomachX = 0, StomachY = 294;
constexpr int StripX = 80, StripY = 338, StripHeight = 16;
// "* GAME  OVER *" and "* FINISH! *" at (192, 128); BannerEnd is where the longer one ends.
constexpr int BannerTop = 128, BannerHeight = 16, BannerEnd = 192 + 14 * 16;

TextStyle noteStyle() {
  TextStyle s;
  s.scale = 1;
  s.top = 0xD8D0FF;
  s.bottom = 0xA89EE8;
  s.shadow = 1;
  s.shadowColour = 0x0B0818;
  return s;
}

void drawWell(Canvas& bg) {
  const int right = WellLeft + WellColumns * TileSize;  // 324
  const int bottom = WellTop + WellRows * TileSize;     // 336
  // Walls: a bright rail with a dark edge either side, open at the top.
  bg.fillRect(WellLeft - 6, WellTop - 4, 6, bottom - WellTop + 6, PanelDark);
  bg.fillRect(right, WellTop - 4, 6, bottom - WellTop + 6, PanelDark);
  bg.fillRect(WellLeft - 5, WellTop - 4, 4, bottom - WellTop + 5, WellFrame);
  bg.fillRect(right + 1, WellTop - 4, 4, bottom - WellTop + 5, WellFrame);
  bg.fillRect(WellLeft - 4, WellTop - 4, 1, bottom - WellTop + 4, 0xC8C0FF);
  bg.fillRect(right + 2, WellTop - 4, 1, bottom - WellTop + 4, 0xC8C0FF);
  bg.fillRect(WellLeft - 6, bottom, right - WellLeft + 12, 2, PanelDark);
  // The spawn row, darker, under a dashed line where the well begins.
  bg.fillRect(WellLeft, WellTop, right - WellLeft, TileSize, 0x0F0B22);
  for (int x = WellLeft; x < right; ++x)
    bg.set(x, WellTop + TileSize - 1, (x / 4) % 2 == 0 ? 0xE0505A : 0x0F0B22);
  for (int r = 1; r < WellRows; ++r)
    for (int c = 0; c < WellColumns; ++c)
      drawEmptyCell(bg, WellLeft + c * TileSize, WellTop + r * TileSize);
}

void drawNextBox(Canvas& bg, bool withTexts) {
  bg.bevelPanel(5, 8, 53, 106, PanelFill, PanelLight, PanelDark);
  if (withTexts) drawTextCentred(bg, 32, 16, "NEXT", labelStyle(2));
  bg.insetPanel(NextX - 3, NextY - 3, TileSize + 6, 2 * TileSize + 6, 0x17122F, PanelLight,
                PanelDark);
}

void drawLampColumn(Canvas& bg, bool withTexts) {
  bg.bevelPanel(LampX - 6, LampTop - 24, 42, LampCount * TileSize + 30, PanelFill, PanelLight,
                PanelDark);
  if (withTexts) drawTextCentred(bg, LampX + 16, LampTop - 17, "KINDS", labelStyle(1));
  for (int i = 0; i < LampCount; ++i) drawEmptyCell(bg, LampX, LampTop + i * TileSize);
}

void drawGaugeBack(Canvas& bg) {
  // Only the window of the speed frame shows this: the empty trough.
  bg.fillRect(BarLeft, BarBottom - BarMax + 1, BarRight - BarLeft + 1, BarMax, SpeedTroughColour);
  for (int y = BarBottom; y > BarBottom - BarMax; y -= 4)
    bg.fillRect(BarLeft, y, BarRight - BarLeft + 1, 1, 0x15112A);
  bg.fillRect(GaugeX - 2, GaugeY - 2, 2, StomachCell + 4, PanelDark);
}

void drawStomachPanel(Canvas& bg, bool withTexts) {
  bg.bevelPanel(StomachX, StomachY - 16, StomachCell, ScreenHeight - StomachY + 16, PanelFill,
                PanelLight, PanelDark);
  if (withTexts) drawTextCentred(bg, StomachX + 32, StomachY - 12, "TUMMY", labelStyle(1));
  bg.fillRect(StomachX + 2, StomachY, StomachCell - 4, StomachCell - 2, 0x17122F);
}

void drawScoreStrip(Canvas& bg) {
  // The colour of the font cells, so drawn text and the bare strip meet cleanly.
  bg.fillRect(StripX - 8, StripY - 1, ScreenWidth - StripX + 8, StripHeight + 2, PanelDark);
  bg.fillRect(StripX - 7, StripY, 7, StripHeight, PanelLight);
  bg.fillRect(StripX, StripY, ScreenWidth - StripX, StripHeight, FontPanel);
}

void drawLogo(Canvas& bg) {
  TextStyle logo;
  logo.scale = 4;
  logo.top = 0xFFF2A0;
  logo.bottom = 0xFF6A3A;
  logo.outline = 2;
  logo.outlineColour = 0x1A0C26;
  logo.shadow = 2;
  logo.shadowColour = 0x0A0616;
  drawTextCentred(bg, 455, 22, "Pelundario", logo);
}

void drawHelpPanel(Canvas& bg, bool withTexts) {
  constexpr int X = 340, Y = 66, W = 230, H = 150;
  constexpr int RowY[] = {91, 108, 147, 164};
  bg.bevelPanel(X, Y, W, H, PanelFill, PanelLight, PanelDark);
  if (withTexts) drawTextCentred(bg, X + W / 2, Y + 5, "HOW TO PLAY", labelStyle(2));
  // The end-of-game banners run from the well into this panel across y 128..143:
  // a tab in the colour of the font cells takes the part beyond the well's wall,
  // with a slanted end just past the longer banner, and a divider goes on from it.
  const int slotLeft = WellLeft + WellColumns * TileSize + 6, slotRight = BannerEnd + 4;
  for (int y = 0; y < BannerHeight; ++y) {
    const int right = slotRight + (BannerHeight - 1 - y) / 2;  // the end leans right
    bg.fillRect(slotLeft, BannerTop + y, right - slotLeft, 1, FontPanel);
    bg.set(right, BannerTop + y, PanelLight);
  }
  bg.fillRect(slotLeft, BannerTop - 1, slotRight + BannerHeight / 2 - slotLeft, 1, PanelLight);
  bg.fillRect(slotLeft, BannerTop + BannerHeight, slotRight - slotLeft + 1, 1, PanelLight);
  // While no banner covers it the tab is a ribbon: small diamonds in the
  // colours of the six pieces lead from the well to the divider.
  const int beadY = BannerTop + BannerHeight / 2 - 1;
  for (int i = 0, x = slotLeft + 5; x + 5 < slotRight - 3; x += 10, ++i) {
    const uint32_t colour = pieceColour(1 + i % 6);
    for (int d = -2; d <= 2; ++d) {
      const int half = 2 - (d < 0 ? -d : d);
      bg.fillRect(x + 2 - half, beadY + d, 2 * half + 1, 1, colour);
    }
  }
  for (int x = slotRight + BannerHeight / 2 + 6; x < X + W - 8; x += 4)
    bg.fillRect(x, BannerTop + BannerHeight / 2 - 1, 2, 2, PanelLight);
  const std::string rows[][2] = {
      {std::string{ArrowLeft, ' ', ArrowRight}, "MOVE"},
      {std::string{ArrowDown}, "DROP"},
      {"Z X", "TURN"},
      {"ESC", "PAUSE"},
  };
  TextStyle keys = labelStyle(2);
  keys.top = 0xFFFFFF;
  keys.bottom = 0xC8C0FF;
  for (int i = 0; i < 4; ++i) {
    drawText(bg, X + 28, RowY[i], rows[i][0], keys);
    if (withTexts) drawText(bg, X + 104, RowY[i], rows[i][1], labelStyle(2));
  }
  if (withTexts)
    drawTextCentred(bg, X + W / 2, Y + H - 16, "THREE IN A LINE ARE EATEN", noteStyle());
}

void drawKindsShowcase(Canvas& bg, bool withTexts) {
  constexpr int X = 340, Y = 226, W = 230, H = 100;
  bg.bevelPanel(X, Y, W, H, PanelFill, PanelLight, PanelDark);
  if (withTexts) drawTextCentred(bg, X + W / 2, Y + 8, "ACROSS, DOWN OR SLANTED", noteStyle());
  for (int k = 1; k <= 6; ++k) {
    const int x = X + 13 + (k - 1) * 35, y = Y + 30;
    bg.blit(renderPiece(k, 32, 12.5), x, y, true);
  }
  if (!withTexts) return;
  drawTextCentred(bg, X + W / 2, Y + 74, "CHAINS SCORE MORE", noteStyle());
  drawTextCentred(bg, X + W / 2, Y + 86, "A FULL TUMMY SLOWS DOWN", noteStyle());
}

}  // namespace

TextStyle labelStyle(int scale) {
  TextStyle s;
  s.scale = scale;
  s.top = 0xFFF4D8;
  s.bottom = 0xFFBE52;
  s.outline = 1;
  s.outlineColour = 0x0B0818;
  return s;
}

void drawBackdrop(Canvas& canvas, uint32_t top, uint32_t bottom) {
  canvas.verticalGradient(0, 0, canvas.width(), canvas.height(), top, bottom);
  // Faint diagonal lattice.
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if ((x + y) % 24 == 0 || (x - y + 2400) % 24 == 0) canvas.blend(x, y, 0xFFFFFF, 10);
}

Canvas buildPlayBackground(bool withTexts) {
  Canvas bg(ScreenWidth, ScreenHeight);
  drawBackdrop(bg, 0x2D2360, 0x161230);
  drawWell(bg);
  drawNextBox(bg, withTexts);
  drawLogo(bg);
  drawHelpPanel(bg, withTexts);
  drawKindsShowcase(bg, withTexts);
  drawLampColumn(bg, withTexts);
  drawGaugeBack(bg);
  drawStomachPanel(bg, withTexts);
  drawScoreStrip(bg);
  return bg;
}

}  // namespace pelundario::assets
