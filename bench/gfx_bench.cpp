// Drawing a play-screen-like frame, and the frame clock's path when no frame
// is due (the one the main loop takes between frames).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_clock.h"
#include "gfx/bmp_writer.h"
#include "gfx/screen.h"

namespace pelundario {
namespace {

class NullDisplay : public platform::Display {
 public:
  void present(const uint32_t*) override {}
};

class StoppedClock : public platform::Clock {
 public:
  uint32_t nowMs() override { return now; }
  uint32_t now = 1000;
};

std::vector<uint32_t> pattern(int width, int height, bool withKey) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool key = withKey && ((x % 32) < 4 || (y % 32) < 4);
      pixels[static_cast<size_t>(y) * width + x] = key ? 0x00FF00 : 0x102030u * (x + y + 1);
    }
  }
  return pixels;
}

// Pictures the size of the game's: a full background, a piece sheet with a
// keyed border round every tile, a 16 x 16 font sheet.
struct Pictures {
  Pictures() {
    dir = std::filesystem::temp_directory_path() /
          ("pelundario-gfx-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    write("bg.bmp", 640, 360, false);
    write("bg2.bmp", 640, 360, true);  // green squares, but loaded unkeyed
    write("parts.bmp", 256, 64, true);
    write("font.bmp", 256, 256, false);
  }
  ~Pictures() { std::filesystem::remove_all(dir); }
  void write(const char* name, int width, int height, bool withKey) {
    const std::vector<uint32_t> pixels = pattern(width, height, withKey);
    writeBmp24((dir / name).string(), pixels.data(), width, height);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  std::filesystem::path dir;
};

// What changes from one frame to the next: everything (the background
// alternates between two pictures), one falling piece moving a cell, or
// nothing at all, the common case of a game's frames.
enum class Change { Everything, OnePiece, Nothing };

void BM_ComposePlayFrame(benchmark::State& state) {
  const auto change = static_cast<Change>(state.range(0));
  Pictures pictures;
  NullDisplay display;
  Screen screen(display);
  screen.createSurface();
  if (!screen.loadImage(BackgroundSlot, pictures.path("bg.bmp"), false, 0) ||
      !screen.loadImage(TitleSlot, pictures.path("bg2.bmp"), false, 0) ||
      !screen.loadImage(PieceSlot, pictures.path("parts.bmp"), true, KeyGreen) ||
      !screen.loadImage(FontSlot, pictures.path("font.bmp"), false, 0)) {
    state.SkipWithError("could not load the pictures");
    return;
  }
  const char* scoreLine = "SCORE 0001234560  TIME 119  EAT 042";  // 35 characters
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    const bool odd = frame % 2 == 1;
    screen.drawImage(change == Change::Everything && odd ? TitleSlot : BackgroundSlot, 0, 0);
    for (int i = 0; i < 88; ++i) {  // a full field plus the preview and lamps
      screen.drawTile(PieceSlot, 64 + (i % 9) * 32, 8 + (i / 9) * 32, 32, 32, i % 14);
    }
    const int pieceRow = change == Change::OnePiece && odd ? 1 : 0;
    screen.drawTile(PieceSlot, 96, 8 + 32 * pieceRow, 32, 32, 3);
    screen.drawTile(PieceSlot, 128, 8 + 32 * pieceRow, 32, 32, 4);
    screen.drawText(FontSlot, 40, 338, scoreLine);
    screen.presentBackBuffer();
    benchmark::DoNotOptimize(screen.backBuffer());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposePlayFrame)
    ->ArgName("change")
    ->Arg(static_cast<int>(Change::Everything))
    ->Arg(static_cast<int>(Change::OnePiece))
    ->Arg(static_cast<int>(Change::Nothing))
    ->Unit(benchmark::kMicrosecond);

void BM_FrameClockIdle(benchmark::State& state) {
  StoppedClock clock;
  FrameClock frames(clock);
  frames.advance();
  for (auto _ : state) benchmark::DoNotOptimize(frames.advance());
}
BENCHMARK(BM_FrameClockIdle);

}  // namespace
}  // namespace pelundario

BENCHMARK_MAIN();
