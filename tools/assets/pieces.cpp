/*
 * Draws the pieces, lamps and icons from geometry, with no stored artwork. A test function says
 * whether a point is inside an outline, shapeMask turns it into a mask, and renderShape paints
 * first the grown outline and then the shaded body over it on a key-green tile. The sheet and the
 * icons share insidePiece, pieceColour and that shading, so a change to kind 1 or 5 shows in both.
 * buildAlphaIcon goes one step further and turns key green into transparency.
 */
#include "pieces.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace pelundario::assets {
namespace {

constexpr uint32_t CellFill = 0x17122F;
constexpr uint32_t CellLight = 0x221B45;
constexpr uint32_t CellDark = 0x0D0A1D;

// Unit directions of the star's ten points, from straight up, every 36 degrees.
constexpr std::array<std::array<double, 2>, 10> StarDirections = {{
    {0.0, -1.0},
    {0.5877852523, -0.8090169944},
    {0.9510565163, -0.3090169944},
    {0.9510565163, 0.3090169944},
    {0.5877852523, 0.8090169944},
    {0.0, 1.0},
    {-0.5877852523, 0.8090169944},
    {-0.9510565163, 0.3090169944},
    {-0.9510565163, -0.3090169944},
    {-0.5877852523, -0.8090169944},
}};

// Even-odd test: a ray runs to the right from the point, and an odd number of crossed edges means
// inside. Comparing both ends with the same > counts a shared vertex once and skips level edges,
// so the division by ys[j] - ys[i] is never by zero.
bool insidePolygon(const double* xs, const double* ys, int n, double x, double y) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++) {
    if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i])
      in = !in;
  }
  return in;
}

bool insideStar(double x, double y, double cx, double cy, double outer, double inner) {
  double xs[10], ys[10];
  for (int k = 0; k < 10; ++k) {
    const double r = (k % 2 == 0) ? outer : inner;
    xs[k] = cx + StarDirections[k][0] * r;
    ys[k] = cy + StarDirections[k][1] * r;
  }
  return insidePolygon(xs, ys, 10, x, y);
}

bool insideRoundedSquare(double dx, double dy, double half, double corner) {
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  if (ax > half || ay > half) return false;
  const double inner = half - corner;
  if (ax <= inner || ay <= inner) return true;
  // Only points in the four corner zones get here. With half 10.75 and corner 3.75, inner is 7: an
  // offset of (9, 9) gives 4 + 4 = 8, within 14.06, but (10, 10) gives 18 and is cut off.
  const double ex = ax - inner, ey = ay - inner;
  return ex * ex + ey * ey <= corner * corner;
}

}  // namespace

uint32_t shadedColour(uint32_t base, double u, double v, int depth, int rimDepth) {
  const int light = static_cast<int>(256 + (-u - v) * 70);
  uint32_t c = shade(base, std::clamp(light, 170, 330));
  // The rim replaces the slope of light with 170, the lower clamp, so it is as dark as the darkest
  // body pixel. The gloss is mixed in after it.
  if (depth >= 1 && depth <= rimDepth) c = shade(base, 170);
  const double gu = u + 0.38, gv = v + 0.42;
  if (gu * gu + gv * gv < 0.05)
    c = mix(c, 0xFFFFFF, 200);
  else if (gu * gu + gv * gv < 0.11)
    c = mix(c, 0xFFFFFF, 90);
  return avoidKey(c);
}

uint32_t outlineColour(uint32_t base) {
  return shade(base, 50);
}

namespace {

Canvas renderShape(const Mask& shape, uint32_t base, uint32_t outline, double cx, double cy,
                   double r, int thickness = 1) {
  Canvas tile(shape.width, shape.height, KeyGreen);
  Mask ring = shape;
  for (int i = 0; i < thickness; ++i) ring = ring.dilated();
  tile.paint(ring, 0, 0, outline);
  const std::vector<int> depth = shape.depth(3);
  tile.paint(shape, 0, 0, [&](int x, int y) {
    return shadedColour(base, (x + 0.5 - cx) / r, (y + 0.5 - cy) / r, depth[y * shape.width + x]);
  });
  return tile;
}

Canvas renderVanishing() {
  constexpr double C = 16.0;
  // A four-pointed sparkle, unlike any kind's outline.
  constexpr double D = 0.7071067812;  // cos 45 degrees
  constexpr double Outer = 15.0, Inner = 4.5;
  const double xs[8] = {C, C + D * Inner, C + Outer, C + D * Inner,
                        C, C - D * Inner, C - Outer, C - D * Inner};
  const double ys[8] = {C - Outer, C - D * Inner, C, C + D * Inner,
                        C + Outer, C + D * Inner, C, C - D * Inner};
  // The disc of radius 6.5 covers the inner corners, which sit 4.5 from the centre, so the rays
  // grow out of a round core.
  const Mask burst = shapeMask(TileSize, TileSize, [&](double x, double y) {
    return insidePolygon(xs, ys, 8, x, y) || (x - C) * (x - C) + (y - C) * (y - C) <= 6.5 * 6.5;
  });
  Canvas tile(TileSize, TileSize, KeyGreen);
  tile.paint(burst.dilated(), 0, 0, 0xC2457A);
  tile.paint(burst, 0, 0, [&](int x, int y) {
    const double dx = x + 0.5 - C, dy = y + 0.5 - C;
    const int t = static_cast<int>(std::sqrt(dx * dx + dy * dy) * 256 / 14.5);
    return avoidKey(mix(0xFFFFFF, 0xFFB8DE, t));
  });
  return tile;
}

// Lamps are opaque: a socket plate with a round glass in it.
Canvas renderLamp(bool lit) {
  constexpr double C = 16.0;
  Canvas tile(TileSize, TileSize);
  tile.bevelPanel(0, 0, TileSize, TileSize, 0x2A2252, 0x4A3F86, 0x120E26);
  const Mask socket = shapeMask(TileSize, TileSize, [](double x, double y) {
    return (x - C) * (x - C) + (y - C) * (y - C) <= 12.0 * 12.0;
  });
  const Mask glass = shapeMask(TileSize, TileSize, [](double x, double y) {
    return (x - C) * (x - C) + (y - C) * (y - C) <= 9.0 * 9.0;
  });
  tile.paint(socket, 0, 0, [](int x, int y) { return mix(0x9A94B8, 0x3C3760, (x + y) * 4); });
  const uint32_t core = lit ? 0xFFF6C0 : 0x3B3556;
  const uint32_t edge = lit ? 0xFFA92E : 0x1C1830;
  tile.paint(glass.dilated(), 0, 0, 0x0B0816);
  tile.paint(glass, 0, 0, [&](int x, int y) {
    // The added 2.5 moves the centre of the glow to (13.5, 13.5), up and left of the middle, to
    // agree with the light on the pieces.
    const double dx = x + 0.5 - C + 2.5, dy = y + 0.5 - C + 2.5;
    return mix(core, edge, static_cast<int>(std::sqrt(dx * dx + dy * dy) * 256 / 12.0));
  });
  tile.set(12, 11, lit ? 0xFFFFFF : 0x6E6890);
  tile.set(13, 11, lit ? 0xFFFFFF : 0x5A547A);
  tile.set(12, 12, lit ? 0xFFFFFF : 0x5A547A);
  return tile;
}

}  // namespace

void drawEmptyCell(Canvas& canvas, int x, int y) {
  canvas.fillRect(x, y, TileSize, TileSize, CellFill);
  canvas.fillRect(x, y, TileSize, 1, CellLight);
  canvas.fillRect(x, y, 1, TileSize, CellLight);
  canvas.fillRect(x, y + TileSize - 1, TileSize, 1, CellDark);
  canvas.fillRect(x + TileSize - 1, y, 1, TileSize, CellDark);
  canvas.fillRect(x + 15, y + 15, 2, 2, 0x1D173B);
}

bool insidePiece(int kind, double x, double y, double cx, double cy, double r) {
  const double dx = x - cx, dy = y - cy;
  switch (kind) {
    case 1:  // round
      return dx * dx + dy * dy <= r * r;
    case 2: {  // triangle, point up
      const double top = cy - r * 1.02, base = cy + r * 0.9, half = r * 1.1;
      if (y < top || y > base) return false;
      return std::fabs(dx) <= (y - top) / (base - top) * half;
    }
    case 3:  // square with round corners
      return insideRoundedSquare(dx, dy, r * 0.86, r * 0.3);
    case 4:  // diamond
      return std::fabs(dx) + std::fabs(dy) * 0.92 <= r * 1.06;
    case 5:  // five-pointed star
      // The star reaches 1.14 r up but about 0.92 r down, since its lower points slant, so the
      // centre is moved down by 0.08 r to balance it.
      return insideStar(x, y, cx, cy + r * 0.08, r * 1.14, r * 0.5);
    case 6: {  // heart
      // v is negated because y grows downwards while the heart curve has its lobes at positive v;
      // the 0.12 moves the heart down by about 0.11 r.
      const double u = dx / (r * 0.92), v = -dy / (r * 0.92) + 0.12;
      const double a = u * u + v * v - 1.0;
      return a * a * a - u * u * v * v * v <= 0.0;
    }
    default:
      return false;
  }
}

uint32_t pieceColour(int kind) {
  constexpr std::array<uint32_t, 7> Colours = {0,        0xE8443A, 0xF58A24, 0xF2D43A,
                                               0x3DBE5A, 0x3E86F0, 0xB456E0};
  return kind >= 1 && kind <= 6 ? Colours[kind] : 0;
}

Canvas renderPiece(int kind, int size, double radius) {
  const double c = size / 2.0;
  const Mask shape = shapeMask(
      size, size, [&](double x, double y) { return insidePiece(kind, x, y, c, c, radius); });
  return renderShape(shape, pieceColour(kind), outlineColour(pieceColour(kind)), c, c, radius);
}

Canvas buildPieceSheet() {
  Canvas sheet(TileSize * TileCount, TileSize, KeyGreen);
  drawEmptyCell(sheet, 0, 0);
  // The cell number equals the kind. At radius 12.5 the diamond reaches farthest, 12.5 * 1.06 /
  // 0.92 = 14.4 of the 16 pixels to the tile's edge, which leaves room for the outline.
  for (int kind = 1; kind <= 6; ++kind)
    sheet.blit(renderPiece(kind, TileSize, 12.5), kind * TileSize, 0);
  sheet.blit(renderVanishing(), 7 * TileSize, 0);
  sheet.blit(renderLamp(false), 8 * TileSize, 0);
  sheet.blit(renderLamp(true), 9 * TileSize, 0);
  return sheet;
}

Canvas buildIcon(int size) {
  Canvas icon(size, size, KeyGreen);
  const double s = size / 32.0;
  const Mask round = shapeMask(size, size, [&](double x, double y) {
    return insidePiece(1, x, y, 11.0 * s, 11.0 * s, 8.5 * s);
  });
  const Mask star = shapeMask(size, size, [&](double x, double y) {
    return insidePiece(5, x, y, 21.0 * s, 20.5 * s, 9.5 * s);
  });
  // Integer division gives 0 for size 16, hence the minimum of 1; at size 1024 the line is 32
  // pixels, the same share of the picture as one pixel at size 32.
  const int line = std::max(1, size / 32);
  const Canvas a = renderShape(round, pieceColour(1), 0x2A0A10, 11.0 * s, 11.0 * s, 8.5 * s, line);
  const Canvas b = renderShape(star, pieceColour(5), 0x0A1430, 21.0 * s, 20.5 * s, 9.5 * s, line);
  icon.blit(a, 0, 0, true);
  // Both tiles are as large as the icon, so this blit has to skip key green or it would wipe out
  // the circle; the star ends up in front.
  icon.blit(b, 0, 0, true);
  return icon;
}

std::vector<uint32_t> buildAlphaIcon(int size) {
  // Drawn at four times the size and averaged down, so the edges are smooth.
  constexpr int Over = 4;
  const Canvas big = buildIcon(size * Over);
  std::vector<uint32_t> out(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int r = 0, g = 0, b = 0, n = 0;
      for (int j = 0; j < Over; ++j)
        for (int i = 0; i < Over; ++i) {
          const uint32_t c = big.at(x * Over + i, y * Over + j);
          if (c == KeyGreen) continue;
          r += red(c);
          g += green(c);
          b += blue(c);
          ++n;
        }
      const uint32_t alpha = static_cast<uint32_t>(n * 255 / (Over * Over));
      // The sums leave out key green, and dividing by n instead of 16 keeps the edge colour at
      // full strength, with coverage held in alpha alone: n = 8 gives alpha 127. The n == 0 case
      // avoids a division by zero.
      out[y * size + x] = n == 0 ? 0 : (alpha << 24) | rgb(r / n, g / n, b / n);
    }
  return out;
}

}  // namespace pelundario::assets
