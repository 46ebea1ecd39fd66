// Pictures in the BMP forms a paint program writes besides 24-bit: an 8-bit
// palette and 32-bit pixels with an alpha channel. Both come out as plain
// 0x00RRGGBB pixels; alpha is dropped, never blended into the colour.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {
namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// File and info header; infoSize 40 (plain) or 108 (with channel masks).
std::vector<uint8_t> header(int width, int height, int bits, uint32_t infoSize,
                            uint32_t paletteBytes, uint32_t pixelBytes, uint32_t compression) {
  std::vector<uint8_t> b = {'B', 'M'};
  const uint32_t offset = 14 + infoSize + paletteBytes;
  put32(b, offset + pixelBytes);
  put32(b, 0);
  put32(b, offset);
  put32(b, infoSize);
  put32(b, width);
  put32(b, height);  // positive: bottom row first
  put16(b, 1);
  put16(b, bits);
  put32(b, compression);
  put32(b, pixelBytes);
  put32(b, 2835), put32(b, 2835);  // 72 dpi
  put32(b, paletteBytes / 4), put32(b, 0);
  return b;
}

class BmpDecoderTest : public ::testing::Test {
 protected:
  std::string write(const std::vector<uint8_t>& bytes) {
    path_ = (std::filesystem::path(::testing::TempDir()) /
             ("pelundario-bmp-" + std::to_string(getpid()) + ".bmp"))
                .string();
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path_;
  }
  void TearDown() override { std::filesystem::remove(path_); }
  std::string path_;
};

TEST_F(BmpDecoderTest, PalettePictureComesOutAsItsColours) {
  // 3 x 2, rows padded to 4 bytes; palette entries are blue, green, red, 0.
  const uint32_t palette[] = {0x000000, 0x00FF00, 0xC86432, 0x0A141E};
  std::vector<uint8_t> b = header(3, 2, 8, 40, 16, 8, 0);
  for (uint32_t c : palette) b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), 0});
  b.insert(b.end(), {3, 2, 1, 0, 0, 1, 2, 0});  // bottom row, then top row

  Image image;
  ASSERT_TRUE(decodeBmp(write(b), image));
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{palette[0], palette[1], palette[2], palette[3],
                                                 palette[2], palette[1]}));
}

TEST_F(BmpDecoderTest, AlphaIsDroppedNotBlended) {
  // 2 x 1 bit-field pixels with an alpha mask: half, and fully transparent.
  std::vector<uint8_t> b = header(2, 1, 32, 108, 0, 8, 3);
  put32(b, 0x00FF0000), put32(b, 0x0000FF00), put32(b, 0x000000FF), put32(b, 0xFF000000);
  put32(b, 0x73524742);   // colour space "sRGB"
  b.resize(14 + 108, 0);  // end points and gamma
  b.insert(b.end(), {0x32, 0x64, 0xC8, 0x80, 0x0A, 0x14, 0x1E, 0x00});

  Image image;
  ASSERT_TRUE(decodeBmp(write(b), image));
  EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xC86432, 0x1E140A}));
}

}  // namespace
}  // namespace pelundario::platform
