// A plain 0x00RRGGBB picture with the few drawing operations the asset
// generator needs, plus a coverage mask for building hard-edged shapes.
// Everything here is integer arithmetic or basic IEEE operations, so the
// generated pictures come out the same byte for byte on every run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pelundario::assets {

constexpr uint32_t KeyGreen = 0x00FF00;  // transparent in keyed sheets

constexpr uint32_t rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r & 255) << 16) | (static_cast<uint32_t>(g & 255) << 8) |
         static_cast<uint32_t>(b & 255);
}
constexpr int red(uint32_t c) {
  return static_cast<int>((c >> 16) & 255);
}
constexpr int green(uint32_t c) {
  return static_cast<int>((c >> 8) & 255);
}
constexpr int blue(uint32_t c) {
  return static_cast<int>(c & 255);
}

// Linear mix from a (t = 0) to b (t = 256).
uint32_t mix(uint32_t a, uint32_t b, int t);
// Scales every component by num/256, clamped to 255.
uint32_t shade(uint32_t c, int num);
// Moves a colour off the key by one green step if it would equal it.
uint32_t avoidKey(uint32_t c);

// Which pixels of a w x h area belong to a shape.
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bits;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), bits(static_cast<size_t>(w) * h, 0) {}
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && bits[y * width + x] != 0;
  }
  void set(int x, int y, bool on = true) {
    if (x >= 0 && y >= 0 && x < width && y < height) bits[y * width + x] = on ? 1 : 0;
  }
  // Pixels within one step (8 neighbours) of the shape, the shape included.
  Mask dilated() const;
  // Pixels of the shape whose 4 neighbours are all in the shape.
  Mask eroded() const;
  // For each shape pixel, 1 + the number of erosions it survives (0 outside).
  std::vector<int> depth(int maxDepth) const;
  void unite(const Mask& other);
  void subtract(const Mask& other);
  // Keeps only the pixels that other also holds.
  void intersect(const Mask& other);
};

// A shape sampled 4 x 4 times per pixel; a pixel belongs to it when at least
// half of its samples are inside. inside() gets coordinates in pixels.
Mask shapeMask(int w, int h, const std::function<bool(double x, double y)>& inside);

class Canvas {
 public:
  Canvas(int w, int h, uint32_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  const uint32_t* data() const { return pixels_.data(); }

  uint32_t at(int x, int y) const;
  void set(int x, int y, uint32_t c);               // clipped
  void blend(int x, int y, uint32_t c, int alpha);  // alpha 0..256

  void fillRect(int x, int y, int w, int h, uint32_t c);
  void blendRect(int x, int y, int w, int h, uint32_t c, int alpha);
  void frameRect(int x, int y, int w, int h, uint32_t c);  // 1 px border
  void verticalGradient(int x, int y, int w, int h, uint32_t top, uint32_t bottom);
  // A raised panel: fill, a light top-left edge and a dark bottom-right edge.
  void bevelPanel(int x, int y, int w, int h, uint32_t fill, uint32_t light, uint32_t dark);
  // A sunken panel: the edges the other way round, with an outer dark line.
  void insetPanel(int x, int y, int w, int h, uint32_t fill, uint32_t light, uint32_t dark);

  // Paints every pixel of mask (placed at x, y) with colourAt(mx, my).
  void paint(const Mask& mask, int x, int y, const std::function<uint32_t(int, int)>& colourAt);
  void paint(const Mask& mask, int x, int y, uint32_t c);

  // Copies src to (x, y); pixels equal to skip are left out when skipKey.
  void blit(const Canvas& src, int x, int y, bool skipKey = false, uint32_t skip = KeyGreen);
  // A w x h part of this canvas at (sx, sy).
  Canvas crop(int sx, int sy, int w, int h) const;
  // True when any pixel equals c.
  bool contains(uint32_t c) const;

 private:
  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
};

// Small deterministic generator for scattered decoration.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  int next(int bound) {  // 0 .. bound-1
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(bound));
  }

 private:
  uint32_t state_;
};

}  // namespace pelundario::assets
