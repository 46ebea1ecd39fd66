// Reads the committed 24-bit BMP pictures back for the asset tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pelundario::assets::testing {

// Turns a BMP on disk into pixels that tests can index. readBytes fetches the raw bytes, decodeBmp
// checks them and fills a Picture, and at() then looks up single pixels.
struct Picture {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  uint32_t compression = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

  // No range check: x equal to width lands on the next row's first pixel.
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A file that cannot be opened gives an empty vector, which decodeBmp rejects by its size.
inline std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Decodes an uncompressed bottom-up 24-bit BMP; false for anything else.
inline bool decodeBmp(const std::vector<uint8_t>& b, Picture& p) {
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at] | b[at + 1] << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  const uint32_t offset = u32(10);
  // Read as signed, so a top-down picture's negative height is refused below. By then p's header
  // fields are already overwritten.
  p.width = static_cast<int32_t>(u32(18));
  p.height = static_cast<int32_t>(u32(22));
  p.bitsPerPixel = static_cast<int>(u16(28));
  p.compression = u32(30);
  if (p.width <= 0 || p.height <= 0 || p.bitsPerPixel != 24 || p.compression != 0) return false;
  // Stored rows are padded to four bytes: width 2 needs 6 bytes and takes 8.
  const size_t row = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
  if (b.size() < offset + row * p.height) return false;
  p.pixels.assign(static_cast<size_t>(p.width) * p.height, 0);
  for (int y = 0; y < p.height; ++y) {
    // Row y = 0 comes from the last stored row; its bytes run blue, green, red.
    const uint8_t* src = b.data() + offset + row * (p.height - 1 - y);
    for (int x = 0; x < p.width; ++x)
      p.pixels[static_cast<size_t>(y) * p.width + x] =
          static_cast<uint32_t>(src[3 * x + 2]) << 16 | src[3 * x + 1] << 8 | src[3 * x];
  }
  return true;
}

}  // namespace pelundario::assets::testing
