// How the 640 x 360 back buffer meets a window of any size: the scale a
// window opens at, where the picture sits in a surface (the largest whole
// scale that fits, centred, black around it), and the copy of changed rows
// at that scale. Plain arithmetic on 32-bit pixel buffers, so the rules are
// tested without a window; the SDL side only hands over its surface.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/changed_rows.h"

namespace pelundario::platform {

struct Size {
  int width = 0;   // px
  int height = 0;  // px
};

// A window opens within this share of the usable desktop, so that it leaves
// room for the desktop's panels and its own frame.
constexpr int OpeningSharePercent = 85;  // % of each side

// The largest whole n >= 1 for which n x 640 by n x 360 fits in area; 1 when
// not even that fits.
int largestScaleWithin(Size area);

// The scale of a window on a desktop whose usable area is usable: requested
// when it is 1 or more (but never more than the area holds), and for 0 the
// largest that fits the opening share of it.
int windowScaleFor(int requested, Size usable);

// Where the picture goes in a surface: its top-left corner and its scale.
// Centred; a surface smaller than 640 x 360 shows the picture's middle.
struct Placement {
  int x = 0;  // px, may be negative
  int y = 0;  // px, may be negative
  int scale = 1;
  int width() const { return ScreenWidth * scale; }
  int height() const { return ScreenHeight * scale; }
  bool operator==(const Placement&) const = default;
};
Placement placePicture(Size surface);

// A surface of 32-bit words: pitch bytes from one row to the next.
struct PixelTarget {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // bytes
  int width = 0;
  int height = 0;
};

// A rectangle of the surface, clipped to it.
struct SurfaceRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const SurfaceRect&) const = default;
};

// The part of the surface that back-buffer rows cover at placement.
SurfaceRect coveredRect(RowSpan rows, Placement placement, Size surface);

// Writes back-buffer row sourceRow, each pixel repeated scale times and
// ORed with alpha, into out: the surface row's words from the covered
// rectangle's left edge to its right edge.
void scaleRow(const uint32_t* frame, int sourceRow, Placement placement, int surfaceWidth,
              uint32_t alpha, uint32_t* out);

// Copies back-buffer rows into the surface at placement, scaled with
// nearest neighbours (each pixel becomes scale x scale), clipped to it.
void scaleRows(const uint32_t* frame, RowSpan rows, Placement placement, PixelTarget target,
               uint32_t alpha);

// Sets every word of the surface outside the picture to colour.
void fillBorders(PixelTarget target, Placement placement, uint32_t colour);

}  // namespace pelundario::platform
