/*
 * Works out where the picture lies in a surface and copies it there in integer arithmetic. The
 * Placement from placePicture is handed to the other functions; coveredRect clips a span of rows
 * at it, and scaleRows and fillBorders both work from that rectangle, so picture and border meet
 * without a gap. scaleRows has scaleRow build one surface row per source row and duplicates it for
 * the rest. No state is kept between calls, so the caller must pass both the same placement.
 */
#include "platform/picture_scaling.h"

#include <algorithm>
#include <cstring>

namespace pelundario::platform {

namespace {

// The pitch counts bytes and may include padding, hence the step through a byte pointer; widening
// y first keeps the product from overflowing int.
uint32_t* rowOf(PixelTarget target, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target.pixels) +
                                     static_cast<ptrdiff_t>(y) * target.pitch);
}

void fillRow(uint32_t* row, int from, int to, uint32_t colour) {
  if (to > from) std::fill(row + from, row + to, colour);
}

// Whole source pixels, each Scale words wide; the compiler unrolls the
// common scales.
template <int Scale>
int repeatWhole(const uint32_t* src, int count, uint32_t alpha, uint32_t* out) {
  for (int i = 0; i < count; ++i) {
    const uint32_t v = src[i] | alpha;
    for (int k = 0; k < Scale; ++k) out[i * Scale + k] = v;
  }
  return count * Scale;
}

// Turns the run-time scale into a compile-time one where it can, and returns the words written, by
// which scaleRow advances.
int repeatWhole(const uint32_t* src, int count, int scale, uint32_t alpha, uint32_t* out) {
  switch (scale) {
    case 2:
      return repeatWhole<2>(src, count, alpha, out);
    case 3:
      return repeatWhole<3>(src, count, alpha, out);
    case 4:
      return repeatWhole<4>(src, count, alpha, out);
    default:
      for (int i = 0; i < count; ++i) std::fill_n(out + i * scale, scale, src[i] | alpha);
      return count * scale;
  }
}

}  // namespace

int largestScaleWithin(Size area) {
  // Without this a small area would give 0, and scaleRow and scaleRows divide by the scale.
  if (area.width < ScreenWidth || area.height < ScreenHeight) return 1;
  return std::min(area.width / ScreenWidth, area.height / ScreenHeight);
}

int windowScaleFor(int requested, Size usable) {
  const int fits = largestScaleWithin(usable);
  if (requested >= 1) return std::min(requested, fits);
  // A desktop of 1920 x 1080 shrinks to 1632 x 918 and opens at scale 2, although 3 would fit the
  // whole.
  const Size share{static_cast<int>(int64_t{usable.width} * OpeningSharePercent / 100),
                   static_cast<int>(int64_t{usable.height} * OpeningSharePercent / 100)};
  return largestScaleWithin(share);
}

Placement placePicture(Size surface) {
  Placement p;
  p.scale = largestScaleWithin(surface);
  // Negative when the surface is smaller: a width of 600 gives -20, which cuts 20 pixels from each
  // side.
  p.x = (surface.width - p.width()) / 2;
  p.y = (surface.height - p.height()) / 2;
  return p;
}

SurfaceRect coveredRect(RowSpan rows, Placement placement, Size surface) {
  const int first = std::clamp(rows.first, 0, ScreenHeight);
  // The end is counted from the unclamped first row, so first -5 with count 10 covers rows 0 to 4.
  // The 64-bit sum cannot overflow, and a negative count acts as zero.
  const int end = static_cast<int>(
      std::clamp<int64_t>(int64_t{rows.first} + std::max(rows.count, 0), first, ScreenHeight));
  const int top = std::clamp(placement.y + first * placement.scale, 0, surface.height);
  const int bottom = std::clamp(placement.y + end * placement.scale, top, surface.height);
  const int left = std::clamp(placement.x, 0, surface.width);
  const int right = std::clamp(placement.x + placement.width(), left, surface.width);
  if (bottom == top || right == left) return {};
  return {left, top, right - left, bottom - top};
}

void scaleRow(const uint32_t* frame, int sourceRow, Placement placement, int surfaceWidth,
              uint32_t alpha, uint32_t* out) {
  const int scale = placement.scale;
  const int left = std::max(0, placement.x);
  const int count = std::min(surfaceWidth, placement.x + placement.width()) - left;
  if (count <= 0) return;
  const uint32_t* src = frame + static_cast<size_t>(sourceRow) * ScreenWidth;
  // A plain copy works only when no alpha has to be ORed in.
  if (scale == 1 && alpha == 0) {
    std::memcpy(out, src + (left - placement.x), static_cast<size_t>(count) * 4);
    return;
  }
  // A surface narrower than the picture cuts its edge pixels part-way.
  const int skipped = left - placement.x;
  // At scale 3 and x -4, four words are cut: sx is 1 and the phase 1, so two words of pixel 1 come
  // first and whole pixels start at 2.
  int sx = skipped / scale;
  int done = 0;
  if (const int phase = skipped % scale; phase != 0) {
    const int n = std::min(scale - phase, count);
    std::fill_n(out, n, src[sx++] | alpha);
    done = n;
  }
  const int whole = (count - done) / scale;
  done += repeatWhole(src + sx, whole, scale, alpha, out + done);
  sx += whole;
  // Fewer than scale words remain here. The test also keeps src[sx] from being read past the row's
  // end when the last pixel was written whole.
  if (done < count) std::fill_n(out + done, count - done, src[sx] | alpha);
}

void scaleRows(const uint32_t* frame, RowSpan rows, Placement placement, PixelTarget target,
               uint32_t alpha) {
  const Size size{target.width, target.height};
  const SurfaceRect rect = coveredRect(rows, placement, size);
  if (rect.empty()) return;
  const size_t rowBytes = static_cast<size_t>(rect.width) * 4;
  const int scale = placement.scale;
  for (int y = rect.y; y < rect.y + rect.height;) {
    // At placement y -4 and scale 3, surface row 0 shows source row 1, which ends before surface
    // row 2.
    const int sourceRow = (y - placement.y) / scale;
    // The surface rows this source row covers, clipped like the rectangle.
    const int end = std::min(rect.y + rect.height, placement.y + (sourceRow + 1) * scale);
    uint32_t* first = rowOf(target, y) + rect.x;
    scaleRow(frame, sourceRow, placement, target.width, alpha, first);
    // Only the covered width is duplicated, so borders and row padding stay untouched.
    for (int copy = y + 1; copy < end; ++copy) {
      std::memcpy(rowOf(target, copy) + rect.x, first, rowBytes);
    }
    y = end;
  }
}

void fillBorders(PixelTarget target, Placement placement, uint32_t colour) {
  const Size size{target.width, target.height};
  const SurfaceRect picture = coveredRect(RowSpan{0, ScreenHeight}, placement, size);
  for (int y = 0; y < target.height; ++y) {
    uint32_t* row = rowOf(target, y);
    // Rows above or below the picture, or all rows when none of it is visible, are filled across;
    // the others only at its two sides.
    if (picture.empty() || y < picture.y || y >= picture.y + picture.height) {
      fillRow(row, 0, target.width, colour);
    } else {
      fillRow(row, 0, picture.x, colour);
      fillRow(row, picture.x + picture.width, target.width, colour);
    }
  }
}

}  // namespace pelundario::platform
