#include "platform/sdl/frame_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/changed_rows.h"

namespace pelundario::platform {

namespace {

constexpr int FramePitch = ScreenWidth * 4;  // bytes per back-buffer row

// Copies rows of the back buffer (0x00RRGGBB words) into the surface's format.
void copyRows(const uint32_t* pixels, SDL_Surface* surface, int width, RowSpan rows) {
  const uint32_t format = surface->format->format;
  const uint32_t* src = pixels + static_cast<size_t>(rows.first) * ScreenWidth;
  auto* dst =
      static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(rows.first) * surface->pitch;
  if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
    // The back buffer's top byte is 0; a surface with alpha wants it opaque.
    const uint32_t alpha = format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0u;
    for (int y = 0; y < rows.count; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * surface->pitch);
      const uint32_t* from = src + static_cast<size_t>(y) * ScreenWidth;
      if (alpha == 0) {
        std::memcpy(row, from, static_cast<size_t>(width) * 4);
      } else {
        for (int x = 0; x < width; ++x) row[x] = from[x] | alpha;
      }
    }
    return;
  }
  SDL_ConvertPixels(width, rows.count, SDL_PIXELFORMAT_RGB888, src, FramePitch, format, dst,
                    surface->pitch);
}

}  // namespace

void FramePresenter::present(SDL_Window* window, const uint32_t* pixels, int firstRow,
                             int rowCount) {
  // Clamped, so that a bad band can only cost a comparison, never a read
  // outside the frame.
  const int bandFirst = std::clamp(firstRow, 0, ScreenHeight);
  const int bandEnd = static_cast<int>(std::clamp<int64_t>(
      rowCount > 0 ? int64_t{firstRow} + rowCount : bandFirst, bandFirst, ScreenHeight));
  if (!repaintNeeded_ && bandEnd == bandFirst) return;  // nothing changed
  bool wholeFrame = repaintNeeded_;
  // Every way out before the window is updated asks for a whole repaint:
  // the rows of this band would otherwise never be shown.
  repaintNeeded_ = true;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  // A window manager that forces another size gets the top-left part.
  const int width = std::min(surface->w, ScreenWidth);
  const int height = std::min(surface->h, ScreenHeight);
  if (width <= 0 || height <= 0) return;
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return;
  wholeFrame = wholeFrame || (!direct && lastFrame_.empty());

  RowSpan rows{0, height};
  if (!wholeFrame) {
    const int first = std::min(bandFirst, height);
    const int count = std::min(bandEnd, height) - first;
    const auto* frame = pixels + static_cast<size_t>(first) * ScreenWidth;
    if (direct) {
      rows = changedRows(frame,
                         static_cast<const uint8_t*>(surface->pixels) +
                             static_cast<size_t>(first) * surface->pitch,
                         surface->pitch, width, count);
    } else {
      rows = changedRows(frame,
                         reinterpret_cast<const uint8_t*>(lastFrame_.data()) +
                             static_cast<size_t>(first) * FramePitch,
                         FramePitch, width, count);
    }
    rows.first += first;
  }
  if (rows.count > 0) {
    copyRows(pixels, surface, width, rows);
    if (!direct) {
      lastFrame_.resize(static_cast<size_t>(ScreenWidth) * ScreenHeight);
      const size_t from = static_cast<size_t>(rows.first) * ScreenWidth;
      std::memcpy(lastFrame_.data() + from, pixels + from,
                  static_cast<size_t>(rows.count) * FramePitch);
    }
  }
  if (locked) SDL_UnlockSurface(surface);
  if (rows.count == 0) {
    repaintNeeded_ = false;  // the window already shows this frame
    return;
  }

  const SDL_Rect band = {0, rows.first, width, rows.count};
  const int result =
      wholeFrame ? SDL_UpdateWindowSurface(window) : SDL_UpdateWindowSurfaceRects(window, &band, 1);
  // After a failed update the window may not show what the surface holds.
  repaintNeeded_ = result != 0;
}

}  // namespace pelundario::platform
