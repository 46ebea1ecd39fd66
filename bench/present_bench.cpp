// The present of one moved piece at each window scale through the whole
// presenter into an SDL window surface: the band told, its rows compared,
// the changed ones scaled, the band pushed. SDL's dummy video driver, so the
// figure is the game's own work, not the X server's.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/frame_presenter.h"

namespace pelundario::platform {
namespace {

constexpr int PieceTop = 150;  // px: a tile row of the playfield
constexpr int PieceSize = 32;  // px: one piece tile

void presentOnePiece(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window =
      SDL_CreateWindow("bench", 0, 0, ScreenWidth * scale, ScreenHeight * scale, 0);
  if (window == nullptr) {
    state.SkipWithError(SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  std::vector<uint32_t> frame(static_cast<size_t>(ScreenWidth) * ScreenHeight);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 2654435761u);
  FramePresenter presenter;
  presenter.present(window, frame.data());
  uint32_t colour = 0;
  for (auto _ : state) {
    ++colour;
    for (int y = PieceTop; y < PieceTop + PieceSize; ++y) {
      std::fill_n(frame.begin() + y * ScreenWidth + 100, PieceSize, colour);
    }
    presenter.present(window, frame.data(), PieceTop, PieceSize);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(presentOnePiece)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
}  // namespace pelundario::platform

BENCHMARK_MAIN();
