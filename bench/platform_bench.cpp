// What presenting costs the main thread before SDL is involved: finding the
// changed rows of a frame against the window surface, which every frame of
// a screen that redraws itself pays even when nothing moved, and the scaled
// copy of one moved piece at each window scale.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/picture_scaling.h"
#include "platform/platform.h"
#include "platform/changed_rows.h"

namespace pelundario::platform {
namespace {

constexpr int SurfacePitch = ScreenWidth * 4;  // bytes; an XRGB8888 window surface

struct Frames {
  std::vector<uint32_t> frame = std::vector<uint32_t>(ScreenWidth * ScreenHeight);
  std::vector<uint32_t> shown;
  Frames() {
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 2654435761u);
    shown = frame;
  }
};

void unchangedFrame(benchmark::State& state) {
  Frames f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(changedRows(f.frame.data(),
                                         reinterpret_cast<const uint8_t*>(f.shown.data()),
                                         SurfacePitch, ScreenWidth, ScreenHeight));
  }
  state.SetBytesProcessed(state.iterations() * 2 * ScreenWidth * ScreenHeight * 4);
}
BENCHMARK(unchangedFrame);

// A falling pair: two tiles' worth of rows in the middle changed.
void smallChange(benchmark::State& state) {
  Frames f;
  f.frame[150 * ScreenWidth + 100] ^= 1;
  f.frame[213 * ScreenWidth + 100] ^= 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(changedRows(f.frame.data(),
                                         reinterpret_cast<const uint8_t*>(f.shown.data()),
                                         SurfacePitch, ScreenWidth, ScreenHeight));
  }
}
BENCHMARK(smallChange);

constexpr int PieceTop = 150;  // px: a tile row of the playfield
constexpr int PieceSize = 32;  // px: one piece tile

// The scaled copy of one piece's band of rows into a surface of that scale.
void scaleOnePiece(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  Frames f;
  const Size size{ScreenWidth * scale, ScreenHeight * scale};
  std::vector<uint32_t> surface(static_cast<size_t>(size.width) * size.height);
  const PixelTarget target{surface.data(), size.width * 4, size.width, size.height};
  const Placement placement = placePicture(size);
  for (auto _ : state) {
    scaleRows(f.frame.data(), RowSpan{PieceTop, PieceSize}, placement, target, 0);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{PieceSize} * scale * size.width * 4);
}
BENCHMARK(scaleOnePiece)->Arg(1)->Arg(2)->Arg(3);

}  // namespace
}  // namespace pelundario::platform

BENCHMARK_MAIN();
