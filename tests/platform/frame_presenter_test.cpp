// The window surface gets exactly the rows a present is told may have
// changed (and, of those, the ones that did), the whole frame after a
// repaint request, and never a row outside the frame for a bad band; at
// every window size the picture sits at its largest whole scale, centred on
// black. Runs on SDL's dummy video driver, whose window surface is plain
// memory.
#include "platform/sdl/frame_presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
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

class FramePresenterTest : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, GetParam().width, GetParam().height, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The surface's pixels as back-buffer words, and its size.
  Frame shown(Size& size) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return {};
    size = {surface->w, surface->h};
    Frame rgb(static_cast<size_t>(size.width) * size.height);
    SDL_LockSurface(surface);
    SDL_ConvertPixels(size.width, size.height, surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_RGB888, rgb.data(), size.width * 4);
    SDL_UnlockSurface(surface);
    for (uint32_t& word : rgb) word &= 0xFFFFFF;
    return rgb;
  }

  // The frame magnified pixel by pixel into the middle, black around it.
  void expectShown(const Frame& expected) {
    Size size;
    const Frame actual = shown(size);
    ASSERT_FALSE(actual.empty());
    const int scale = std::max(1, std::min(size.width / W, size.height / H));
    const int left = (size.width - W * scale) / 2;
    const int top = (size.height - H * scale) / 2;
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const int fx = (x - left) / scale;
        const int fy = (y - top) / scale;
        const bool inside = x >= left && y >= top && fx < W && fy < H;
        const uint32_t want = inside ? expected[static_cast<size_t>(fy) * W + fx] : 0;
        const uint32_t got = actual[static_cast<size_t>(y) * size.width + x];
        if (got != want) {
          ADD_FAILURE() << "surface (" << x << ", " << y << ") shows " << std::hex << got
                        << " instead of " << want;
          return;
        }
      }
    }
  }

  SDL_Window* window_ = nullptr;
  FramePresenter presenter_;
};

TEST_P(FramePresenterTest, CopiesTheToldRowsAndTheWholeFrameOnRepaint) {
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

TEST_P(FramePresenterTest, BandsOutsideTheFrameAreClamped) {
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

TEST_P(FramePresenterTest, AResizedWindowGetsTheWholePictureAtItsNewScale) {
  Frame a = filled(0x123456);
  a[0] = 0xABCDEF;
  a[static_cast<size_t>(W) * H - 1] = 0x00FF00;
  presenter_.present(window_, a.data());
  for (const Size next : {Size{1280, 720}, Size{2000, 1200}, Size{700, 365}, GetParam()}) {
    SCOPED_TRACE(std::to_string(next.width) + " x " + std::to_string(next.height));
    SDL_SetWindowSize(window_, next.width, next.height);
    // Told that nothing changed: the new surface is filled all the same.
    presenter_.present(window_, a.data(), 0, 0);
    expectShown(a);
    a = withRow(a, 123, a[123 * W] + 1);
    presenter_.present(window_, a.data(), 123, 1);
    expectShown(a);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, FramePresenterTest,
                         ::testing::Values(Size{W, H},            // 1:1, compared in place
                                           Size{W * 2, H * 2},    // scaled, no border
                                           Size{2000, 1200},      // scale 3 with borders
                                           Size{W + 31, H + 7}),  // 1:1 centred with borders
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace pelundario::platform
