// Shows back-buffer frames in an SDL window through its plain window surface
// (no renderer, no OpenGL, no vsync wait), at the largest whole scale the
// surface holds, centred on black. A frame equal to the one shown is not
// copied again, and of a changed frame only the rows that differ are scaled
// and only their band is pushed to the display, unless a repaint was asked
// for. A caller that knows which rows it changed saves the comparison of the
// others.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/picture_scaling.h"
#include "platform/platform.h"

struct SDL_Window;
struct SDL_Surface;

namespace pelundario::platform {

class FramePresenter {
 public:
  // The system lost the window's picture (exposed, resized, new surface):
  // the next present copies and shows the whole frame with its borders.
  void invalidate() { repaintNeeded_ = true; }
  void present(SDL_Window* window, const uint32_t* pixels) {
    present(window, pixels, 0, ScreenHeight);
  }
  // Only rows [firstRow, firstRow + rowCount) may differ from the frame
  // presented last; the rest is neither compared nor copied.
  void present(SDL_Window* window, const uint32_t* pixels, int firstRow, int rowCount);

 private:
  // Scales the rows of the span that differ from lastFrame_ (all of them
  // when whole) into the surface; the span of rows actually copied.
  RowSpan copyRows(const uint32_t* pixels, SDL_Surface* surface, RowSpan span, bool whole);
  void copyRow(const uint32_t* pixels, SDL_Surface* surface, int row);
  void fillBorders(SDL_Surface* surface);

  bool repaintNeeded_ = true;  // a fresh window shows nothing yet
  Placement placement_;
  Size surfaceSize_;
  // What was shown, where the surface cannot be compared with the frame
  // directly (scaled, other formats, alpha set); a 1:1 XRGB8888 surface is.
  std::vector<uint32_t> lastFrame_;
  std::vector<uint32_t> rowBuffer_;  // one scaled row before its conversion
};

}  // namespace pelundario::platform
