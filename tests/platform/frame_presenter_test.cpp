// The window surface gets exactly the rows a present is told may have
// changed (and, of those, the ones that did), the whole frame after a
// repaint request, and never a row outside the frame for a bad band. Runs on
// SDL's dummy video driver, whose window surface is plain memory.
#include "platform/sdl/frame_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace pelundario::platform {
namespace {

constexpr int W = ScreenWidth;
constexpr int H = ScreenHeight;

using Frame = std::vector<uint32_t>;

Frame filled(uint32_t colour) {
  return Frame(static_cast<size_t>(W) * H, colour);
}
Frame withRow(Frame f, int row, uint32_t colour) {
  std::fill_n(f.begin() + static_cast<ptrdiff_t>(row) * W, W, colour);
  return f;
}

class FramePresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, W, H, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The surface's pixels as back-buffer words.
  Frame shown() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    Frame f(static_cast<size_t>(W) * H, 0);
    if (surface == nullptr) return f;
    SDL_LockSurface(surface);
    Frame rgb(f.size());
    SDL_ConvertPixels(W, H, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGB888, rgb.data(), W * 4);
    SDL_UnlockSurface(surface);
    for (size_t i = 0; i < f.size(); ++i) f[i] = rgb[i] & 0xFFFFFF;
    return f;
  }

  void expectShown(const Frame& expected) {
    const Frame actual = shown();
    for (size_t i = 0; i < expected.size(); ++i) {
      if (actual[i] != expected[i]) {
        ADD_FAILURE() << "row " << i / W << " column " << i % W << " shows " << std::hex
                      << actual[i] << " instead of " << expected[i];
        return;
      }
    }
  }

  SDL_Window* window_ = nullptr;
  FramePresenter presenter_;
};

TEST_F(FramePresenterTest, CopiesTheToldRowsAndTheWholeFrameOnRepaint) {
  const Frame a = filled(0x111111);
  presenter_.present(window_, a.data());  // a new window: whole frame
  expectShown(a);

  const Frame b = withRow(withRow(a, 10, 0x222222), H - 1, 0x333333);
  presenter_.present(window_, b.data(), 0, H);
  expectShown(b);

  // Told that only row 50 may differ: row 200 is taken as unchanged.
  const Frame c = withRow(withRow(b, 50, 0x444444), 200, 0x555555);
  presenter_.present(window_, c.data(), 50, 1);
  expectShown(withRow(b, 50, 0x444444));
  presenter_.present(window_, c.data(), 0, 0);
  expectShown(withRow(b, 50, 0x444444));

  // After a repaint request the band does not matter.
  presenter_.invalidate();
  const Frame d = filled(0x666666);
  presenter_.present(window_, d.data(), 0, 0);
  expectShown(d);
}

TEST_F(FramePresenterTest, BandsOutsideTheFrameAreClamped) {
  const Frame a = filled(0x010203);
  presenter_.present(window_, a.data());
  const struct {
    int first, count;
    int row;  // the one changed row, inside the band once clamped
  } cases[] = {{-20, 1000, 0}, {-5, 10, 4}, {H - 1, 50, H - 1}, {100, INT32_MAX, 300}};
  Frame expected = a;
  uint32_t colour = 0x100000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    expected = withRow(expected, c.row, colour += 0x010101);
    presenter_.present(window_, expected.data(), c.first, c.count);
    expectShown(expected);
  }
  // Wholly outside: nothing to copy.
  presenter_.present(window_, filled(0).data(), H + 5, 3);
  expectShown(expected);
}

}  // namespace
}  // namespace pelundario::platform
