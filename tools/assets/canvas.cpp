/*
 * Provides colour arithmetic, pixel masks and a clipped drawing surface. A shape usually starts as
 * an inside test that is sampled into a Mask, may then be grown, shrunk, measured for depth or
 * combined with others, and is finally painted through onto a Canvas. Canvas drawing ends in
 * set(), which drops coordinates outside the picture, so shapes and rectangles may hang over an
 * edge. Reads outside a mask or canvas give 0 instead of failing.
 */
#include "canvas.h"

#include <algorithm>

namespace pelundario::assets {

// The division truncates toward zero, so falling components round up: from 10 to 5 at t = 128
// gives 10 - 2 = 8. At t = 256 the result is exactly b. Clamping t keeps components between the
// two ends; rgb() would wrap an overshoot.
uint32_t mix(uint32_t a, uint32_t b, int t) {
  t = std::clamp(t, 0, 256);
  auto lerp = [t](int x, int y) { return x + ((y - x) * t) / 256; };
  return rgb(lerp(red(a), red(b)), lerp(green(a), green(b)), lerp(blue(a), blue(b)));
}

uint32_t shade(uint32_t c, int num) {
  // Without the clamp rgb() would keep only the low 8 bits: 200 at num = 384 is 300, which would
  // turn into 44 instead of 255.
  auto s = [num](int v) { return std::clamp(v * num / 256, 0, 255); };
  return rgb(s(red(c)), s(green(c)), s(blue(c)));
}

uint32_t avoidKey(uint32_t c) {
  return c == KeyGreen ? rgb(0, 254, 0) : c;
}

Mask Mask::dilated() const {
  Mask out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      bool on = false;
      for (int dy = -1; dy <= 1 && !on; ++dy)
        for (int dx = -1; dx <= 1 && !on; ++dx) on = at(x + dx, y + dy);
      out.set(x, y, on);
    }
  return out;
}

Mask Mask::eroded() const {
  // Outside counts as empty, so shape pixels on the mask's border always go: a full 3 x 3 mask
  // keeps only its centre.
  Mask out(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      out.set(x, y, at(x, y) && at(x - 1, y) && at(x + 1, y) && at(x, y - 1) && at(x, y + 1));
  return out;
}

// Each round overwrites the level of the pixels still left, so the last one written is the
// deepest. A full 5 x 5 mask gets 1 on its rim, 2 inside that and 3 in the centre; maxDepth caps
// the values.
std::vector<int> Mask::depth(int maxDepth) const {
  std::vector<int> d(bits.size(), 0);
  Mask layer = *this;
  for (int level = 1; level <= maxDepth; ++level) {
    bool any = false;
    for (size_t i = 0; i < bits.size(); ++i)
      if (layer.bits[i]) {
        d[i] = level;
        any = true;
      }
    if (!any) break;
    layer = layer.eroded();
  }
  return d;
}

// Pixels are paired by flat index, here and in the next two methods, so rows line up only when
// both masks have the same width.
void Mask::unite(const Mask& other) {
  for (size_t i = 0; i < bits.size() && i < other.bits.size(); ++i) bits[i] |= other.bits[i];
}

void Mask::subtract(const Mask& other) {
  for (size_t i = 0; i < bits.size() && i < other.bits.size(); ++i)
    if (other.bits[i]) bits[i] = 0;
}

void Mask::intersect(const Mask& other) {
  for (size_t i = 0; i < bits.size() && i < other.bits.size(); ++i)
    if (!other.bits[i]) bits[i] = 0;
}

Mask shapeMask(int w, int h, const std::function<bool(double, double)>& inside) {
  constexpr int Samples = 4;  // per axis
  Mask m(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int hits = 0;
      for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx)
          if (inside(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples)) ++hits;
      m.set(x, y, hits * 2 >= Samples * Samples);
    }
  return m;
}

Canvas::Canvas(int w, int h, uint32_t fill)
    : width_(w), height_(h), pixels_(static_cast<size_t>(w) * h, fill) {}

uint32_t Canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Canvas::set(int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Canvas::blend(int x, int y, uint32_t c, int alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  set(x, y, mix(at(x, y), c, alpha));
}

void Canvas::fillRect(int x, int y, int w, int h, uint32_t c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::blendRect(int x, int y, int w, int h, uint32_t c, int alpha) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) blend(i, j, c, alpha);
}

void Canvas::frameRect(int x, int y, int w, int h, uint32_t c) {
  fillRect(x, y, w, 1, c);
  fillRect(x, y + h - 1, w, 1, c);
  fillRect(x, y, 1, h, c);
  fillRect(x + w - 1, y, 1, h, c);
}

void Canvas::verticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom) {
  for (int j = 0; j < h; ++j) {
    // Dividing by h - 1 lets the last row reach 256, the exact bottom colour: five rows give 0,
    // 64, 128, 192, 256. A single row would divide by zero, so it takes the top colour.
    const int t = h > 1 ? j * 256 / (h - 1) : 0;
    fillRect(x, y + j, w, 1, mix(top, bottom, t));
  }
}

void Canvas::bevelPanel(int x, int y, int w, int h, uint32_t fill, uint32_t light, uint32_t dark) {
  fillRect(x, y, w, h, fill);
  fillRect(x, y, w, 1, light);
  fillRect(x, y, 1, h, light);
  // Drawn after the light edges, so the top-right and bottom-left corners end up dark.
  fillRect(x, y + h - 1, w, 1, dark);
  fillRect(x + w - 1, y, 1, h, dark);
}

void Canvas::insetPanel(int x, int y, int w, int h, uint32_t fill, uint32_t light, uint32_t dark) {
  fillRect(x, y, w, h, fill);
  fillRect(x, y, w, 1, dark);
  fillRect(x, y, 1, h, dark);
  fillRect(x, y + h - 1, w, 1, light);
  fillRect(x + w - 1, y, 1, h, light);
}

// colourAt gets mask coordinates, so a pattern moves along with its shape. It is called for set
// pixels even where the canvas then clips them.
void Canvas::paint(const Mask& mask, int x, int y,
                   const std::function<uint32_t(int, int)>& colourAt) {
  for (int j = 0; j < mask.height; ++j)
    for (int i = 0; i < mask.width; ++i)
      if (mask.at(i, j)) set(x + i, y + j, colourAt(i, j));
}

void Canvas::paint(const Mask& mask, int x, int y, uint32_t c) {
  paint(mask, x, y, [c](int, int) { return c; });
}

// Reading and writing alternate, so if src is this same canvas, overlapping areas can pick up
// pixels already copied.
void Canvas::blit(const Canvas& src, int x, int y, bool skipKey, uint32_t skip) {
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) {
      const uint32_t c = src.at(i, j);
      if (skipKey && c == skip) continue;
      set(x + i, y + j, c);
    }
}

// Parts reaching past the edge come out as 0, black rather than the key colour.
Canvas Canvas::crop(int sx, int sy, int w, int h) const {
  Canvas out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.set(i, j, at(sx + i, sy + j));
  return out;
}

bool Canvas::contains(uint32_t c) const {
  return std::find(pixels_.begin(), pixels_.end(), c) != pixels_.end();
}

}  // namespace pelundario::assets
