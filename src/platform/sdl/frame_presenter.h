// Shows back-buffer frames in an SDL window through its plain window surface
// (no renderer, no OpenGL, no vsync wait). A frame equal to the one shown is
// not copied again, and of a changed frame only the band of rows that
// differs is pushed to the display, unless a repaint was asked for.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace pelundario::platform {

class FramePresenter {
 public:
  // The system lost the window's picture (exposed, resized, new surface):
  // the next present copies and shows the whole frame.
  void invalidate() { repaintNeeded_ = true; }
  void present(SDL_Window* window, const uint32_t* pixels);

 private:
  bool repaintNeeded_ = true;  // a fresh window shows nothing yet
  // What was shown, for surfaces whose own pixels are not the frame's words
  // (other formats, or alpha set); an XRGB8888 surface is compared directly.
  std::vector<uint32_t> lastFrame_;
};

}  // namespace pelundario::platform
