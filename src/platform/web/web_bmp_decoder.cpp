// BMP decoding for the browser build, which has no SDL loader: uncompressed
// pictures of 1, 4, 8, 24 and 32 bits per pixel, bottom-up or top-down, the
// forms every picture of the game uses. Anything else is refused.
#include <cstdlib>
#include <utility>

#include "platform/platform.h"

namespace pelundario::platform {
namespace {

constexpr size_t FileHeaderBytes = 14;
constexpr size_t InfoHeaderBytes = 40;  // BITMAPINFOHEADER, the start of every later header
constexpr int64_t MaxSide = 8192;       // px, far beyond any picture of the game
constexpr uint32_t Uncompressed = 0;

uint32_t read16(const uint8_t* at) {
  return at[0] | (at[1] << 8);
}
uint32_t read32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

bool decodeBmp(const std::string& path, Image& out) {
  std::vector<uint8_t> file;
  if (!readFile(path, file) || file.size() < FileHeaderBytes + InfoHeaderBytes) return false;
  const uint8_t* header = file.data();
  if (header[0] != 'B' || header[1] != 'M') return false;
  const uint64_t pixelOffset = read32(header + 10);
  const uint32_t infoSize = read32(header + 14);
  if (infoSize < InfoHeaderBytes) return false;
  const int64_t width = static_cast<int32_t>(read32(header + 18));
  const int32_t storedHeight = static_cast<int32_t>(read32(header + 22));
  const int64_t height = std::llabs(storedHeight);
  const bool topDown = storedHeight < 0;
  const uint32_t bitsPerPixel = read16(header + 28);
  if (read32(header + 30) != Uncompressed) return false;
  if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) return false;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
      bitsPerPixel != 32) {
    return false;
  }
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  if (pixelOffset < FileHeaderBytes + infoSize ||
      pixelOffset + rowBytes * static_cast<uint64_t>(height) > file.size()) {
    return false;
  }
  // The palette follows the header: blue, green, red and a spare byte each.
  const uint64_t paletteAt = FileHeaderBytes + infoSize;
  const uint32_t paletteSize = bitsPerPixel <= 8 ? (1u << bitsPerPixel) : 0;
  const uint32_t usedColours = read32(header + 46);
  const uint32_t colours =
      usedColours != 0 && usedColours < paletteSize ? usedColours : paletteSize;
  if (paletteAt + 4ull * colours > pixelOffset) return false;
  const auto colour = [&](const uint8_t* bgr) {
    return (static_cast<uint32_t>(bgr[2]) << 16) | (bgr[1] << 8) | bgr[0];
  };

  Image image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(static_cast<size_t>(width * height));
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = file.data() + pixelOffset + rowBytes * static_cast<uint64_t>(y);
    uint32_t* target = image.pixels.data() + (topDown ? y : height - 1 - y) * width;
    for (int64_t x = 0; x < width; ++x) {
      if (bitsPerPixel >= 24) {
        target[x] = colour(row + x * (bitsPerPixel / 8));
        continue;
      }
      const uint64_t bit = static_cast<uint64_t>(x) * bitsPerPixel;
      const uint32_t index =
          (row[bit / 8] >> (8 - bitsPerPixel - bit % 8)) & ((1u << bitsPerPixel) - 1);
      // An index past the palette reads as black.
      target[x] = index < colours ? colour(file.data() + paletteAt + 4 * index) : 0;
    }
  }
  out = std::move(image);
  return true;
}

}  // namespace pelundario::platform
