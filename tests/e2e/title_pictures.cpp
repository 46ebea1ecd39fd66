// Writes the small pictures the title end-to-end test runs on: a title
// picture in which every pixel differs from its neighbours, a piece sheet
// whose cursor tile has see-through key-green pixels and an almost-green one
// that must stay opaque, and a window icon keyed the same way. Anything lost or shifted on the way
// to the window shows up in a pixel-by-pixel comparison.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/bmp_writer.h"

namespace {

constexpr int TitleWidth = 640;  // px
constexpr int TitleHeight = 360;
constexpr int Tile = 32;       // px, the piece sheet's cell size
constexpr int SheetTiles = 8;  // cells in one row
constexpr int Icon = 32;       // px, square

uint32_t rgb(int r, int g, int b) {
  return static_cast<uint32_t>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
}

std::vector<uint32_t> titlePicture() {
  std::vector<uint32_t> pixels(TitleWidth * TitleHeight);
  for (int y = 0; y < TitleHeight; ++y) {
    for (int x = 0; x < TitleWidth; ++x) {
      pixels[y * TitleWidth + x] =
          rgb(x * 255 / (TitleWidth - 1), y * 255 / (TitleHeight - 1), (x * 7) ^ (y * 13));
    }
  }
  return pixels;
}

std::vector<uint32_t> pieceSheet() {
  const int width = Tile * SheetTiles;
  std::vector<uint32_t> pixels(width * Tile);
  for (int y = 0; y < Tile; ++y) {
    for (int x = 0; x < width; ++x) {
      const int tile = x / Tile;
      const int u = x % Tile;
      uint32_t colour = rgb(40 * tile, 255 - 8 * y, 8 * u);
      if (tile == 1) {
        // The cursor: a ring of key green around an opaque core, one
        // almost-green column that is not the key, and a white border.
        const bool border = u == 0 || y == 0 || u == Tile - 1 || y == Tile - 1;
        const bool core = u >= 10 && u < 22 && y >= 10 && y < 22;
        if (border) {
          colour = rgb(255, 255, 255);
        } else if (u == 5) {
          colour = rgb(0, 254, 0);
        } else if (!core) {
          colour = rgb(0, 255, 0);
        } else {
          colour = rgb(200, 16 * (u - 10), 16 * (y - 10));
        }
      }
      pixels[y * width + x] = colour;
    }
  }
  return pixels;
}

// The window icon: a key-green corner that must turn transparent, an
// opaque body and one almost-green pixel in the far corner that stays.
std::vector<uint32_t> iconPicture() {
  std::vector<uint32_t> pixels(Icon * Icon, rgb(200, 100, 50));
  for (int y = 0; y < Icon; ++y) {
    for (int x = 0; x + y < 8; ++x) pixels[y * Icon + x] = rgb(0, 255, 0);
  }
  pixels[Icon * Icon - 1] = rgb(0, 254, 0);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY (writes DIRECTORY/img/*.bmp)\n", argv[0]);
    return 2;
  }
  const std::filesystem::path img = std::filesystem::path(argv[1]) / "img";
  std::error_code error;
  std::filesystem::create_directories(img, error);
  const std::vector<uint32_t> title = titlePicture();
  const std::vector<uint32_t> sheet = pieceSheet();
  const std::vector<uint32_t> icon = iconPicture();
  if (!pelundario::writeBmp24((img / "title.bmp").string(), title.data(), TitleWidth,
                              TitleHeight) ||
      !pelundario::writeBmp24((img / "parts.bmp").string(), sheet.data(), Tile * SheetTiles,
                              Tile) ||
      !pelundario::writeBmp24((img / "icon.bmp").string(), icon.data(), Icon, Icon)) {
    std::fprintf(stderr, "cannot write the pictures into %s\n", img.c_str());
    return 1;
  }
  return 0;
}
