/*
 * Paints the stomach gauge and the speed frame side by side on one key-green sheet, and a small
 * strip of colours. buildStomachSheet hands each cell index on as the fill level, so drawStomach
 * paints the same silhouette five times with the food higher and the face happier. The layers go
 * from back to front: outline, wall, inside with food, gloss, face. drawSpeedFrame takes the cell
 * after the last stomach and turns its window back to key green at the end.
 */
#include "stomach.h"

#include <cmath>

#include "text.h"

namespace pelundario::assets {
namespace {

constexpr uint32_t Wall = 0xF08AA8;
constexpr uint32_t WallDark = 0xB8507A;
constexpr uint32_t Outline = 0x2A0E22;
constexpr uint32_t Inside = 0x3A1838;
constexpr uint32_t Food = 0xFFB040;
constexpr uint32_t FoodDeep = 0xE8702A;

// A bean-shaped stomach with the gullet coming in at the top left.
bool insideStomach(double x, double y) {
  // An ellipse centred on (35, 39), 48 pixels wide and 39 high, so it spans y 19.5 to 58.5.
  const double ex = (x - 35.0) / 24.0, ey = (y - 39.0) / 19.5;
  const bool bean = ex * ex + ey * ey <= 1.0;
  const double bx = x - 21.0, by = y - 22.0;
  const bool bite = bx * bx + by * by <= 9.0 * 9.0 && y < 26.0;
  const bool gullet = x >= 17.0 && x <= 26.0 && y >= 3.0 && y <= 30.0;
  // The outlet leaves at the lower right and turns down.
  const double ox = x - 52.0, oy = y - 52.0;
  const bool outlet =
      ox * ox + oy * oy <= 6.0 * 6.0 || (x >= 48.5 && x <= 57.5 && y >= 52.0 && y <= 62.0);
  // The bite is cut from the bean alone, before the gullet is joined, so the tube stays whole
  // where the two overlap.
  return (bean && !bite) || gullet || outlet;
}

void drawFace(Canvas& cell, int x0, int level) {
  // Two eyes and a mouth that grows contented as the stomach fills.
  for (int e = 0; e < 2; ++e) {
    const int ex = x0 + 29 + e * 12, ey = 36;
    cell.fillRect(ex - 2, ey - 2, 5, 5, 0xFFFFFF);
    cell.fillRect(ex - 2, ey - 2, 1, 1, Outline);
    cell.fillRect(ex + 2, ey - 2, 1, 1, Outline);
    cell.fillRect(ex - 2, ey + 2, 1, 1, Outline);
    cell.fillRect(ex + 2, ey + 2, 1, 1, Outline);
    // At level 4 the food's surface is at y 28, above the eyes, so a square in the food's colour
    // hides the white before the lids are drawn.
    if (level >= 4) {
      // Contented, eyes shut: an arch over the food.
      cell.fillRect(ex - 2, ey - 2, 5, 5, Food);
      cell.fillRect(ex - 1, ey - 1, 3, 1, Outline);
      cell.set(ex - 2, ey, Outline);
      cell.set(ex + 2, ey, Outline);
      cell.set(ex - 2, ey + 1, Outline);
      cell.set(ex + 2, ey + 1, Outline);
    } else {
      // With an empty stomach the pupils sit one pixel lower, looking down.
      cell.fillRect(ex - 1, ey - 1 + (level == 0 ? 1 : 0), 2, 2, Outline);
    }
  }
  const int mx = x0 + 35, my = 44;
  if (level == 0) {
    cell.fillRect(mx - 2, my, 4, 4, Outline);
    cell.fillRect(mx - 1, my + 1, 2, 2, 0xC03050);
  } else {
    // At level 2, w is 4 and the line covers mx - 4 to mx + 3, so the raised corners at mx - 5 and
    // mx + 4 sit evenly at its ends.
    const int w = 2 + level;
    cell.fillRect(mx - w, my, 2 * w, 1, Outline);
    cell.set(mx - w - 1, my - 1, Outline);
    cell.set(mx + w, my - 1, Outline);
    if (level >= 3) cell.fillRect(mx - w + 1, my + 1, 2 * w - 2, 1, Outline);
  }
}

void drawStomach(Canvas& sheet, int cellIndex, int level) {
  const int x0 = cellIndex * StomachCell;
  const Mask body = shapeMask(StomachCell, StomachCell, insideStomach);
  Mask inner = body;
  // Three erosions leave a wall three pixels thick round the food.
  for (int i = 0; i < 3; ++i) inner = inner.eroded();
  sheet.paint(body.dilated(), x0, 0, Outline);
  sheet.paint(body, x0, 0, [](int x, int y) { return mix(Wall, WallDark, (x + y) * 2); });
  // The food rises from the bottom of the bean (y 58) by fifths of its height.
  const int foodTop = 58 - level * 38 / 5;
  // Integer division puts the surface at y 51, 43, 36 and 28 for levels 1 to 4. A bubble depends
  // on the cell pixel alone, so it keeps its place from level to level.
  sheet.paint(inner, x0, 0, [&](int x, int y) {
    if (level > 0 && y >= foodTop) {
      const bool bubble = ((x * 7 + y * 13) % 23) == 0;
      return bubble ? 0xFFE2A0 : mix(Food, FoodDeep, (y - foodTop) * 256 / 40);
    }
    return Inside;
  });
  if (level > 0)
    for (int x = 0; x < StomachCell; ++x)
      if (inner.at(x, foodTop)) sheet.set(x0 + x, foodTop, 0xFFE2A0);
  // Gloss on the wall.
  for (int i = 0; i < 6; ++i) sheet.set(x0 + 16 + i, 30 - i / 2, 0xFFD6E4);
  // Drawn last because at level 3 the surface line, y 36, runs through the eyes.
  drawFace(sheet, x0, level);
}

void drawSpeedFrame(Canvas& sheet, int cellIndex, bool withWord) {
  const int x0 = cellIndex * StomachCell;
  sheet.bevelPanel(x0, 0, StomachCell, StomachCell, 0x2A2252, 0x5A4EA0, 0x0E0B20);
  sheet.frameRect(x0 + 1, 1, StomachCell - 2, StomachCell - 2, 0x382E6C);
  // Bezel around the window.
  sheet.insetPanel(x0 + SpeedWindowLeft - 2, SpeedWindowTop - 2,
                   SpeedWindowRight - SpeedWindowLeft + 5, SpeedWindowBottom - SpeedWindowTop + 5,
                   0x14102A, 0x7468B8, 0x07050F);
  // Scale marks beside the window, longer every fourth.
  for (int i = 0; i <= 12; ++i) {
    // The 13 marks share out the window's 52 pixels of travel, from y 58 up to y 6. Mark 9 is at
    // 58 - 39 = 19, where the warmer colour starts.
    const int y = SpeedWindowBottom - i * 52 / 12;
    const int len = (i % 4 == 0) ? 5 : 3;
    sheet.fillRect(x0 + SpeedWindowLeft - 3 - len, y, len, 1, i >= 9 ? 0xFF8A5A : 0xB0A8E0);
  }
  // The word SPEED written downwards.
  TextStyle label;
  label.scale = 1;
  label.top = 0xFFF2D0;
  label.bottom = 0xFFC060;
  label.shadow = 1;
  label.shadowColour = 0x0A0818;
  const char* word = "SPEED";
  for (int i = 0; withWord && word[i] != 0; ++i)
    drawText(sheet, x0 + 8, 7 + i * 10, std::string(1, word[i]), label);
  // Both bounds are inclusive, so the hole is 19 x 53 pixels and the 23 x 57 bezel keeps two
  // pixels on each side. It has to follow the bezel, whose fill covers the same area.
  for (int y = SpeedWindowTop; y <= SpeedWindowBottom; ++y)
    for (int x = SpeedWindowLeft; x <= SpeedWindowRight; ++x) sheet.set(x0 + x, y, KeyGreen);
}

}  // namespace

Canvas buildStomachSheet(bool withWord) {
  Canvas sheet(StomachCell * (StomachFillCells + 1), StomachCell, KeyGreen);
  for (int level = 0; level < StomachFillCells; ++level) drawStomach(sheet, level, level);
  drawSpeedFrame(sheet, StomachFillCells, withWord);
  return sheet;
}

Canvas buildColourStrip() {
  Canvas strip(8, 1);
  for (int x = 0; x < 8; ++x) strip.set(x, 0, mix(0xFFD040, 0xE03A20, x * 36));
  // Set after the ramp, which would otherwise overwrite it.
  strip.set(2, 0, SpeedBarColour);
  return strip;
}

}  // namespace pelundario::assets
