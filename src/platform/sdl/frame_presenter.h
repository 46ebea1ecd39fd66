// Shows back-buffer frames in an SDL window through its plain window surface
// (no renderer, no OpenGL, no vsync wait). A frame equal to the one shown is
// not copied again, and of a changed frame only the band of rows that
// differs is pushed to the display, unless a repaint was asked for. A caller
// that knows which rows it changed saves the comparison of the others.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

struct SDL_Window;

namespace pelundario::platform {

class FramePresenter {
 public:
  // The system lost the window's picture (exposed, resized, new surface):
  // the next present copies and shows the whole frame.
  void invalidate() { repaintNeeded_ = true; }
  void present(SDL_Window* window, const uint32_t* pixels) {
    present(window, pixels, 0, ScreenHeight);
  }
  // Only rows [firstRow, firstRow + rowCount) may differ from the frame
  // presented last; the rest is neither compared nor copied.
  void present(SDL_Window* window, const uint32_t* pixels, int firstRow, int rowCount);

 private:
  bool repaintNeeded_ = true;  // a fresh window shows nothing yet
  // What was shown, for surfaces whose own pixels are not the frame's words
  // (other formats, or alpha set); an XRGB8888 surface is compared directly.
  std::vector<uint32_t> lastFrame_;
};

}  // namespace pelundario::platform
