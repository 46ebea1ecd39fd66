/*
 * Composes the title picture from back to front on one canvas: backdrop, stars, logo, creature,
 * pieces, menu and key hint. The order matters where things overlap, as with the logo over the
 * stars and the nearest piece over the creature. The creature is built from masks as large as the
 * screen, so their coordinates are also canvas coordinates and they are painted at (0, 0).
 * withTexts is passed down to the steps that write translatable words; panels, bands and logo are
 * drawn either way.
 */
#include "title_screen.h"

#include <cmath>

#include "glyphs.h"
#include "pieces.h"
#include "play_background.h"
#include "text.h"

namespace pelundario::assets {
namespace {

// The title screen draws piece 1 as its cursor at x 48 on these rows.
constexpr int CursorX = 48;
// Rows are 32 pixels apart. The labels and notes are read with the same index as the rows, so the
// three arrays must keep the same order and length.
constexpr int MenuRowY[] = {176, 208, 240, 272};
constexpr const char* MenuLabels[] = {"ENDLESS", "2 MINUTES", "SCORE ATTACK", "RANKING"};
constexpr const char* MenuNotes[] = {"UNTIL IT OVERFLOWS", "BEAT THE CLOCK", "RACE TO 5000",
                                     "BEST FIVE"};

void drawStars(Canvas& c) {
  // The constant seed puts the stars in the same places on each run. Each star draws its x, y and
  // brightness in that order, so an extra call in the loop would move the stars after it.
  Lcg rng(20261222);
  for (int i = 0; i < 90; ++i) {
    const int x = rng.next(ScreenWidth), y = rng.next(150);
    const int bright = 40 + rng.next(160);
    c.blend(x, y, 0xFFF4D0, bright);
    // Bright stars get a small cross of rays at a third of their strength: 180 gives rays of 60.
    if (bright > 170) {
      c.blend(x - 1, y, 0xFFF4D0, bright / 3);
      c.blend(x + 1, y, 0xFFF4D0, bright / 3);
      c.blend(x, y - 1, 0xFFF4D0, bright / 3);
      c.blend(x, y + 1, 0xFFF4D0, bright / 3);
    }
  }
}

void drawLogo(Canvas& c, bool withTexts) {
  TextStyle logo;
  logo.scale = 8;
  logo.top = 0xFFF2A0;
  logo.bottom = 0xFF6A3A;
  logo.outline = 3;
  logo.outlineColour = 0x1A0C26;
  logo.shadow = 4;
  logo.shadowColour = 0x0A0616;
  // Ten glyphs at scale 8 are (10 * 6 - 1) * 8 = 472 pixels wide, so the logo runs from x 84 to
  // 555. It does not depend on withTexts.
  drawTextCentred(c, ScreenWidth / 2, 30, "Pelundario", logo);
  TextStyle tag;
  tag.scale = 2;
  tag.top = 0xE8E2FF;
  tag.bottom = 0xB0A6F0;
  tag.shadow = 1;
  tag.shadowColour = 0x0A0616;
  if (withTexts) drawTextCentred(c, ScreenWidth / 2, 108, "LINE THEM UP, EAT THEM UP", tag);
}

void drawMenu(Canvas& c, bool withTexts) {
  c.bevelPanel(32, 162, 318, 144, 0x221A48, 0x7A6CD0, 0x0A0816);
  c.frameRect(34, 164, 314, 140, 0x3A2F78);
  TextStyle label;
  label.scale = 2;
  label.top = 0xFFF8E2;
  label.bottom = 0xFFC04A;
  label.outline = 1;
  label.outlineColour = 0x0A0816;
  TextStyle note;
  note.scale = 1;
  note.top = 0xCFC6FF;
  note.bottom = 0x9E94E0;
  note.shadow = 1;
  note.shadowColour = 0x0A0816;
  for (int i = 0; i < 4; ++i) {
    const int y = MenuRowY[i];
    // Bands of 30 pixels on a 32 pixel pitch leave a two-pixel gap between rows. The check for
    // texts comes after the band, so the rows stay visible without words.
    c.blendRect(CursorX - 2, y + 1, 296, 30, 0x000000, 60);
    if (!withTexts) continue;
    drawText(c, CursorX + 42, y + 9, MenuLabels[i], label);
    // Notes are aligned on the right, four pixels inside the band, which ends before x 342. "RACE
    // TO 5000" is 71 pixels wide and so starts at 342 - 71 - 4 = 267.
    drawText(c, 342 - textWidth(MenuNotes[i], 1) - 4, y + 13, MenuNotes[i], note);
  }
}

void drawHint(Canvas& c, bool withTexts) {
  TextStyle hint;
  hint.scale = 2;
  hint.top = 0xFFFFFF;
  hint.bottom = 0xC8C0FF;
  hint.shadow = 1;
  hint.shadowColour = 0x0A0616;
  // The braces make a string of the two arrow characters; parentheses would take the first as a
  // count. The whole hint has 51 characters, (51 * 6 - 1) * 2 = 610 of the screen's 640 pixels, so
  // there is room for two more at this scale.
  const std::string text =
      std::string{ArrowUp, ArrowDown} + " SELECT    Z  CHOOSE    F1  OPTIONS    F2  VERSUS";
  c.fillRect(0, 322, ScreenWidth, 26, 0x0E0B20);
  c.fillRect(0, 322, ScreenWidth, 1, 0x5A4EA0);
  c.fillRect(0, 347, ScreenWidth, 1, 0x5A4EA0);
  if (withTexts) drawTextCentred(c, ScreenWidth / 2, 328, text, hint);
}

// A round purple eater, mouth open towards the pieces flying in, shaded and
// outlined as the pieces are: it is kind 6's colour, lit from the upper left.
void drawCreature(Canvas& c) {
  constexpr double Cx = 512, Cy = 236, R = 66;
  constexpr double Squash = 1.08;      // a little wider than tall
  constexpr int Outline = 2, Rim = 2;  // pixels: the pieces' 1 at their size, scaled
  const uint32_t base = pieceColour(6), line = outlineColour(base);
  // Weighting dy * dy by Squash cuts the half height to 66 / sqrt(1.08), about 63.5, while the
  // half width stays 66.
  const Mask body = shapeMask(ScreenWidth, ScreenHeight, [](double x, double y) {
    const double dx = x - Cx, dy = y - Cy;
    return dx * dx + dy * dy * Squash <= R * R;
  });
  const Mask mouth = shapeMask(ScreenWidth, ScreenHeight, [](double x, double y) {
    const double dx = (x - (Cx - 30)) / 30.0, dy = (y - (Cy + 6)) / 22.0;
    return dx * dx + dy * dy <= 1.0;
  });
  // The light across the body, -1..1 each way, as a piece's is across its tile.
  auto u = [](int x) { return (x + 0.5 - Cx) / R; };
  // The square root of Squash undoes the flattening, so v reaches -1 and 1 right at the body's top
  // and bottom edges.
  auto v = [](int y) { return (y + 0.5 - Cy) * std::sqrt(Squash) / R; };
  Mask ring = body;
  for (int i = 0; i < Outline; ++i) ring = ring.dilated();
  c.paint(ring, 0, 0, line);
  // One value per mask pixel, row after row. The index below uses ScreenWidth because that is the
  // mask's width.
  const std::vector<int> depth = body.depth(Rim + 1);
  c.paint(body, 0, 0, [&](int x, int y) {
    return shadedColour(base, u(x), v(y), depth[static_cast<size_t>(y) * ScreenWidth + x], Rim);
  });
  // Belly patch, in the same light.
  const Mask belly = shapeMask(ScreenWidth, ScreenHeight, [](double x, double y) {
    const double dx = (x - (Cx + 18)) / 30.0, dy = (y - (Cy + 34)) / 22.0;
    return dx * dx + dy * dy <= 1.0;
  });
  Mask bellyOnly = belly;
  // Keeps the patch out of the mouth, with one pixel to spare; the lip painted next covers that
  // seam.
  bellyOnly.subtract(mouth.dilated());
  c.paint(bellyOnly, 0, 0, [&](int x, int y) { return shadedColour(0xE8B4FA, u(x), v(y), 0, 0); });
  // The mouth: a dark hole with the outline round its lip, and the tongue in it.
  Mask lip = mouth;
  for (int i = 0; i < Outline; ++i) lip = lip.dilated();
  c.paint(lip, 0, 0, line);
  c.paint(mouth, 0, 0, [](int, int y) { return mix(0x2A0818, 0x6A1238, (y - 216) * 6); });
  const Mask tongue = shapeMask(ScreenWidth, ScreenHeight, [](double x, double y) {
    const double dx = (x - (Cx - 26)) / 18.0, dy = (y - (Cy + 22)) / 8.0;
    return dx * dx + dy * dy <= 1.0;
  });
  Mask tongueInMouth = tongue;
  // The tongue reaches y 266 but the mouth ends at y 264, so without the cut it would lie over the
  // lower lip. The depth is taken after the cut so that it follows the visible shape.
  tongueInMouth.intersect(mouth);
  const std::vector<int> tongueDepth = tongueInMouth.depth(2);
  c.paint(tongueInMouth, 0, 0, [&](int x, int y) {
    return shadedColour(0xF0607A, (x + 0.5 - (Cx - 26)) / 18.0, (y + 0.5 - (Cy + 22)) / 8.0,
                        tongueDepth[static_cast<size_t>(y) * ScreenWidth + x]);
  });
  // Eyes, outlined like everything else.
  for (int e = 0; e < 2; ++e) {
    // Eye centres are at x 504 and 534. Each eye is 22 pixels wide, which leaves 8 pixels between
    // them for the outlines.
    const double ex = Cx - 8 + e * 30, ey = Cy - 34;
    const Mask eye = shapeMask(ScreenWidth, ScreenHeight, [&](double x, double y) {
      const double dx = (x - ex) / 11.0, dy = (y - ey) / 13.0;
      return dx * dx + dy * dy <= 1.0;
    });
    c.paint(eye.dilated(), 0, 0, line);
    c.paint(eye, 0, 0, [&](int x, int y) {
      return shadedColour(0xF4F0FF, (x + 0.5 - ex) / 11.0, (y + 0.5 - ey) / 13.0, 0, 0);
    });
    // The pupil sits left of the eye's centre, so the creature looks towards the pieces, and the
    // glint is in the pupil's upper left, on the lit side.
    c.fillRect(static_cast<int>(ex) - 7, static_cast<int>(ey) - 2, 6, 8, line);
    c.fillRect(static_cast<int>(ex) - 6, static_cast<int>(ey) - 1, 2, 2, 0xFFFFFF);
  }
}

void drawFlyingPieces(Canvas& c) {
  struct Flying {
    int kind, x, y;
  };
  // The first three must stay the ones on their way to the mouth, since the dashes below go by
  // index. The third starts at x 436 and overlaps the body, whose left edge is x 446, so the
  // pieces have to be drawn after the creature.
  constexpr Flying Pieces[] = {{1, 372, 150}, {4, 408, 176}, {6, 436, 206},
                               {3, 586, 132}, {5, 372, 238}, {2, 594, 270}};
  for (const Flying& p : Pieces) c.blit(renderPiece(p.kind, 32, 12.5), p.x, p.y, true);
  // Motion dashes behind the three heading for the mouth.
  for (int i = 0; i < 3; ++i) {
    const Flying& p = Pieces[i];
    // The dashes trail up and to the left, against the direction of flight: for the first piece
    // they start at (362, 156), (354, 152) and (346, 148).
    for (int d = 0; d < 3; ++d) c.fillRect(p.x - 10 - d * 8, p.y + 6 - d * 4, 5, 2, 0xB8AEF0);
  }
}

}  // namespace

Canvas buildTitle(bool withTexts) {
  Canvas title(ScreenWidth, ScreenHeight);
  drawBackdrop(title, 0x33286E, 0x120E2A);
  drawStars(title);
  drawLogo(title, withTexts);
  drawCreature(title);
  drawFlyingPieces(title);
  drawMenu(title, withTexts);
  drawHint(title, withTexts);
  return title;
}

}  // namespace pelundario::assets
