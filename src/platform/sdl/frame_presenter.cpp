#include "platform/sdl/frame_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/changed_rows.h"

namespace pelundario::platform {

namespace {

constexpr int FramePitch = ScreenWidth * 4;  // bytes per back-buffer row

uint8_t* surfaceRow(SDL_Surface* surface, int y) {
  return static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
}

// Surfaces whose pixels are the back buffer's words, give or take alpha.
bool wordsMatch(uint32_t format) {
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}
uint32_t alphaOf(uint32_t format) {
  // The back buffer's top byte is 0; a surface with alpha wants it opaque.
  return format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0u;
}

}  // namespace

void FramePresenter::present(SDL_Window* window, const uint32_t* pixels, int firstRow,
                             int rowCount) {
  // Clamped, so that a bad band can only cost a comparison, never a read
  // outside the frame.
  const int bandFirst = std::clamp(firstRow, 0, ScreenHeight);
  const int bandEnd = static_cast<int>(std::clamp<int64_t>(
      rowCount > 0 ? int64_t{firstRow} + rowCount : bandFirst, bandFirst, ScreenHeight));
  // A window that changed size has a new surface to fill, told or not.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) {
    repaintNeeded_ = true;
    return;
  }
  const Size size{surface->w, surface->h};
  if (size.width != surfaceSize_.width || size.height != surfaceSize_.height) {
    surfaceSize_ = size;
    placement_ = placePicture(size);
    repaintNeeded_ = true;
  }
  if (!repaintNeeded_ && bandEnd == bandFirst) return;  // nothing changed
  bool whole = repaintNeeded_;
  // Every way out before the window is updated asks for a whole repaint:
  // the rows of this band would otherwise never be shown.
  repaintNeeded_ = true;
  // A 1:1 XRGB8888 picture wholly inside the surface is compared in place,
  // so the usual window keeps no copy of the frame.
  const bool inPlace = surface->format->format == SDL_PIXELFORMAT_RGB888 && placement_.scale == 1 &&
                       placement_.x >= 0 && placement_.y >= 0 &&
                       placement_.x + ScreenWidth <= size.width &&
                       placement_.y + ScreenHeight <= size.height;
  if (!inPlace && lastFrame_.empty()) {
    lastFrame_.resize(static_cast<size_t>(ScreenWidth) * ScreenHeight);
    whole = true;
  }
  const bool locked = SDL_MUSTLOCK(surface);
  if (locked && SDL_LockSurface(surface) != 0) return;

  RowSpan rows{0, ScreenHeight};
  if (!whole) {
    const int count = bandEnd - bandFirst;
    const uint32_t* frame = pixels + static_cast<size_t>(bandFirst) * ScreenWidth;
    if (inPlace) {
      const uint8_t* shown = surfaceRow(surface, placement_.y + bandFirst) + placement_.x * 4;
      rows = changedRows(frame, shown, surface->pitch, ScreenWidth, count);
    } else {
      const auto* shown = reinterpret_cast<const uint8_t*>(
          lastFrame_.data() + static_cast<size_t>(bandFirst) * ScreenWidth);
      rows = changedRows(frame, shown, FramePitch, ScreenWidth, count);
    }
    rows.first += bandFirst;
  }
  if (rows.count > 0) {
    if (whole) fillBorders(surface);
    rows = copyRows(pixels, surface, rows, whole || inPlace);
  }
  if (locked) SDL_UnlockSurface(surface);
  if (rows.count == 0) {
    repaintNeeded_ = false;  // the window already shows this frame
    return;
  }

  const SurfaceRect covered = coveredRect(rows, placement_, size);
  const SDL_Rect band = {covered.x, covered.y, covered.width, covered.height};
  const int result =
      whole ? SDL_UpdateWindowSurface(window) : SDL_UpdateWindowSurfaceRects(window, &band, 1);
  // After a failed update the window may not show what the surface holds.
  repaintNeeded_ = result != 0;
}

RowSpan FramePresenter::copyRows(const uint32_t* pixels, SDL_Surface* surface, RowSpan span,
                                 bool whole) {
  const bool keepCopy = !lastFrame_.empty();
  int first = -1;
  int last = -1;
  for (int row = span.first; row < span.first + span.count; ++row) {
    const uint32_t* from = pixels + static_cast<size_t>(row) * ScreenWidth;
    uint32_t* kept =
        keepCopy ? lastFrame_.data() + static_cast<size_t>(row) * ScreenWidth : nullptr;
    // Inside the band, a row equal to the one shown costs no scaling.
    if (!whole && kept != nullptr && std::memcmp(kept, from, FramePitch) == 0) continue;
    copyRow(pixels, surface, row);
    if (kept != nullptr) std::memcpy(kept, from, FramePitch);
    if (first < 0) first = row;
    last = row;
  }
  if (first < 0) return {};
  return {first, last - first + 1};
}

void FramePresenter::copyRow(const uint32_t* pixels, SDL_Surface* surface, int row) {
  const uint32_t format = surface->format->format;
  if (wordsMatch(format)) {
    const PixelTarget target{static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w,
                             surface->h};
    scaleRows(pixels, RowSpan{row, 1}, placement_, target, alphaOf(format));
    return;
  }
  // Other formats (a 16-bit display): one scaled row, converted once and
  // repeated down its square.
  const SurfaceRect rect = coveredRect(RowSpan{row, 1}, placement_, surfaceSize_);
  if (rect.empty()) return;
  rowBuffer_.resize(static_cast<size_t>(rect.width));
  scaleRow(pixels, row, placement_, surface->w, 0, rowBuffer_.data());
  const int bytesPerPixel = surface->format->BytesPerPixel;
  uint8_t* first = surfaceRow(surface, rect.y) + rect.x * bytesPerPixel;
  SDL_ConvertPixels(rect.width, 1, SDL_PIXELFORMAT_RGB888, rowBuffer_.data(), rect.width * 4,
                    format, first, surface->pitch);
  for (int y = rect.y + 1; y < rect.y + rect.height; ++y) {
    std::memcpy(surfaceRow(surface, y) + rect.x * bytesPerPixel, first,
                static_cast<size_t>(rect.width) * bytesPerPixel);
  }
}

void FramePresenter::fillBorders(SDL_Surface* surface) {
  const uint32_t format = surface->format->format;
  if (wordsMatch(format)) {
    const PixelTarget target{static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w,
                             surface->h};
    platform::fillBorders(target, placement_, alphaOf(format));
    return;
  }
  const SurfaceRect picture = coveredRect(RowSpan{0, ScreenHeight}, placement_, surfaceSize_);
  if (picture.x == 0 && picture.y == 0 && picture.width == surface->w &&
      picture.height == surface->h) {
    return;
  }
  // Black everywhere; the whole picture is copied over it next.
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
}

}  // namespace pelundario::platform
