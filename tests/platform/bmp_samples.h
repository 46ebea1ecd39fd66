// Small BMP files in the forms paint programs write, each with the pixels a
// viewer shows for it: palettes of 1, 4 and 8 bits, 16-bit pixels plain and
// with masks, 24 bits top-down, 32 bits with and without an alpha channel,
// and the old 12-byte header. The decoder test checks the pixels; the SDL
// test checks that SDL's loader agrees.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace pelundario::testing {

struct BmpSample {
  std::string name;
  std::vector<uint8_t> bytes;
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top to bottom
};

// File and info header; infoSize 40 (plain) or 108 (with channel masks).
// height < 0: rows stored top first.
inline std::vector<uint8_t> bmpHeader(int width, int height, int bits, uint32_t infoSize,
                                      uint32_t paletteBytes, uint32_t pixelBytes,
                                      uint32_t compression) {
  using platform::put16;
  using platform::put32;
  std::vector<uint8_t> b = {'B', 'M'};
  const uint32_t offset = 14 + infoSize + paletteBytes;
  put32(b, offset + pixelBytes);
  put32(b, 0);
  put32(b, offset);
  put32(b, infoSize);
  put32(b, static_cast<uint32_t>(width));
  put32(b, static_cast<uint32_t>(height));  // positive: bottom row first
  put16(b, 1);
  put16(b, bits);
  put32(b, compression);
  put32(b, pixelBytes);
  put32(b, 2835), put32(b, 2835);  // 72 dpi
  put32(b, paletteBytes / 4), put32(b, 0);
  return b;
}

inline void putPalette(std::vector<uint8_t>& b, const std::vector<uint32_t>& colours) {
  for (uint32_t c : colours) b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
}

inline std::vector<BmpSample> bmpSamples() {
  using platform::put16;
  using platform::put32;
  std::vector<BmpSample> samples;

  {  // 3 x 2, rows padded to 4 bytes; palette entries are blue, green, red, 0.
    const std::vector<uint32_t> palette = {0x000000, 0x00FF00, 0xC86432, 0x0A141E};
    BmpSample s{"Palette8", bmpHeader(3, 2, 8, 40, 16, 8, 0), 3, 2, {}};
    putPalette(s.bytes, palette);
    s.bytes.insert(s.bytes.end(), {3, 2, 1, 0, 0, 1, 2, 0});  // bottom row, then top row
    s.pixels = {palette[0], palette[1], palette[2], palette[3], palette[2], palette[1]};
    samples.push_back(s);
  }
  {  // 2 x 1 bit-field pixels with an alpha mask: half, and fully transparent.
    BmpSample s{"AlphaDroppedNotBlended", bmpHeader(2, 1, 32, 108, 0, 8, 3), 2, 1, {}};
    put32(s.bytes, 0x00FF0000), put32(s.bytes, 0x0000FF00), put32(s.bytes, 0x000000FF);
    put32(s.bytes, 0xFF000000);
    put32(s.bytes, 0x73524742);   // colour space "sRGB"
    s.bytes.resize(14 + 108, 0);  // end points and gamma
    s.bytes.insert(s.bytes.end(), {0x32, 0x64, 0xC8, 0x80, 0x0A, 0x14, 0x1E, 0x00});
    s.pixels = {0xC86432, 0x1E140A};
    samples.push_back(s);
  }
  {  // 10 x 1 at one bit: the leftmost pixel is the top bit; two bytes of padding.
    BmpSample s{"Palette1", bmpHeader(10, 1, 1, 40, 8, 4, 0), 10, 1, {}};
    putPalette(s.bytes, {0x102030, 0xF0E0D0});
    s.bytes.insert(s.bytes.end(), {0b10110000, 0b01000000, 0, 0});
    s.pixels = {0xF0E0D0, 0x102030, 0xF0E0D0, 0xF0E0D0, 0x102030,
                0x102030, 0x102030, 0x102030, 0x102030, 0xF0E0D0};
    samples.push_back(s);
  }
  {  // 3 x 1 at four bits, a palette of three named colours: high nibble first.
    BmpSample s{"Palette4", bmpHeader(3, 1, 4, 40, 12, 4, 0), 3, 1, {}};
    putPalette(s.bytes, {0x0000FF, 0x00FF00, 0xFF0000});
    s.bytes.insert(s.bytes.end(), {0x21, 0x00, 0, 0});
    s.pixels = {0xFF0000, 0x00FF00, 0x0000FF};
    samples.push_back(s);
  }
  {  // 3 x 1 of 5-5-5 pixels, no masks: 31 widens to 255, 16 to 131, 1 to 8.
    BmpSample s{"Plain16", bmpHeader(3, 1, 16, 40, 0, 8, 0), 3, 1, {}};
    put16(s.bytes, 0x7C00), put16(s.bytes, 0x03E0 | 0x0010), put16(s.bytes, 0x4000 | 0x0001);
    put16(s.bytes, 0);  // padding
    s.pixels = {0xFF0000, 0x00FF83, 0x830008};
    samples.push_back(s);
  }
  {  // 2 x 1 of 5-6-5 pixels, masks after the 40-byte header. (SDL's own
     // 5-6-5 converter widens some greens one or two lower, 63 to 254; the
     // greens here are ones where it agrees with the whole-range rule.)
    BmpSample s{"Masks565", bmpHeader(2, 1, 16, 40, 12, 4, 3), 2, 1, {}};
    s.bytes[46] = 0;  // the masks are no palette
    put32(s.bytes, 0xF800), put32(s.bytes, 0x07E0), put32(s.bytes, 0x001F);
    put16(s.bytes, 0x8000 | 0x0400), put16(s.bytes, 0x0020 | 0x0010);
    s.pixels = {0x838100, 0x000483};
    samples.push_back(s);
  }
  {  // 2 x 2 at 24 bits stored top row first; rows padded to 8 bytes.
    BmpSample s{"TopDown24", bmpHeader(2, -2, 24, 40, 0, 16, 0), 2, 2, {}};
    s.bytes.insert(s.bytes.end(), {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
    s.pixels = {0x030201, 0x060504, 0x090807, 0x0C0B0A};
    samples.push_back(s);
  }
  {  // 2 x 1 plain 32-bit: the fourth byte is not colour.
    BmpSample s{"Plain32", bmpHeader(2, 1, 32, 40, 0, 8, 0), 2, 1, {}};
    s.bytes.insert(s.bytes.end(), {0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0x00});
    s.pixels = {0x332211, 0x665544};
    samples.push_back(s);
  }
  {  // The old 12-byte header, 8-bit palette of three-byte entries, 2 x 1.
    BmpSample s{"CoreHeader", {'B', 'M'}, 2, 1, {}};
    put32(s.bytes, 14 + 12 + 3 * 256 + 4), put32(s.bytes, 0), put32(s.bytes, 14 + 12 + 3 * 256);
    put32(s.bytes, 12), put16(s.bytes, 2), put16(s.bytes, 1), put16(s.bytes, 1), put16(s.bytes, 8);
    for (int i = 0; i < 256; ++i) s.bytes.insert(s.bytes.end(), {uint8_t(i), uint8_t(255 - i), 7});
    s.bytes.insert(s.bytes.end(), {5, 250, 0, 0});
    s.pixels = {0x07FA05, 0x0705FA};
    samples.push_back(s);
  }
  return samples;
}

}  // namespace pelundario::testing
