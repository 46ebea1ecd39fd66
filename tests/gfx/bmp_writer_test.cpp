#include "gfx/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "gfx_fixtures.h"
#include "platform/platform.h"

namespace pelundario {
namespace {

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// Widths 1..4 cover every amount of row padding (3, 2, 1, 0 bytes).
TEST(BmpWriter, HeaderAndPaddedBottomUpRows) {
  for (int width = 1; width <= 4; ++width) {
    SCOPED_TRACE(width);
    const int height = 2;
    std::vector<uint32_t> pixels(width * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x102030u + static_cast<uint32_t>(i);
    const std::vector<uint8_t> bmp = encodeBmp24(pixels.data(), width, height);
    const size_t rowBytes = (width * 3 + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54 + rowBytes * height);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(read32(bmp, 2), bmp.size());
    EXPECT_EQ(read32(bmp, 10), 54u);
    EXPECT_EQ(read32(bmp, 14), 40u);
    EXPECT_EQ(read32(bmp, 18), static_cast<uint32_t>(width));
    EXPECT_EQ(read32(bmp, 22), static_cast<uint32_t>(height));
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(read32(bmp, 30), 0u);
    // The file's first row is the picture's bottom row, stored blue, green, red.
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint32_t p = pixels[(height - 1 - y) * width + x];
        const size_t at = 54 + y * rowBytes + x * 3;
        EXPECT_EQ(bmp[at], p & 0xFF);
        EXPECT_EQ(bmp[at + 1], (p >> 8) & 0xFF);
        EXPECT_EQ(bmp[at + 2], (p >> 16) & 0xFF);
      }
      for (size_t pad = width * 3; pad < rowBytes; ++pad)
        EXPECT_EQ(bmp[54 + y * rowBytes + pad], 0);
    }
  }
}

TEST(BmpWriter, RefusesEmptyPictureAndUnwritablePath) {
  const uint32_t pixel = 0;
  EXPECT_TRUE(encodeBmp24(&pixel, 0, 1).empty());
  EXPECT_TRUE(encodeBmp24(&pixel, 1, -1).empty());
  EXPECT_TRUE(encodeBmp24(nullptr, 1, 1).empty());
  EXPECT_FALSE(writeBmp24("/nonexistent-dir/x.bmp", &pixel, 1, 1));
}

// What the writer stores, the decoder gives back exactly, for every amount of
// row padding and for pictures taller than wide and wider than tall.
TEST(BmpWriter, DecoderReadsBackEveryPixel) {
  testing::TempFolder folder;
  const struct { int width, height; } sizes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 1}, {1, 7}, {33, 17}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    testing::Picture p = testing::gradient(size.width, size.height);
    p.pixels[0] = 0xFFFFFF;
    p.pixels.back() = 0x00FF00;
    const std::string path = folder.writePicture("p.bmp", p);
    platform::Image image;
    ASSERT_TRUE(platform::decodeBmp(path, image));
    EXPECT_EQ(image.width, size.width);
    EXPECT_EQ(image.height, size.height);
    EXPECT_EQ(image.pixels, p.pixels);
  }
}

TEST(BmpDecoder, FailureLeavesTheImageUntouched) {
  testing::TempFolder folder;
  platform::Image image{1, 1, {0xABCDEF}};
  EXPECT_FALSE(platform::decodeBmp(folder.path("absent.bmp"), image));
  EXPECT_FALSE(platform::decodeBmp(folder.writeBytes("junk.bmp", {'B', 'M', 1, 2, 3}), image));
  EXPECT_EQ(image.width, 1);
  EXPECT_EQ(image.pixels, std::vector<uint32_t>{0xABCDEF});
}

// Peak virtual size of this process, in kB: an allocation shows here even if
// its pages are never touched.
long peakVirtualKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmPeak:", 0) == 0) return std::stol(line.substr(7));
  }
  return -1;
}

// A header that claims 8000 x 8000 pixels in a file of a few bytes must be
// refused before anything allocates room for those pixels.
TEST(BmpDecoder, SizeClaimsBeyondTheFileAllocateNothingLarge) {
  testing::TempFolder folder;
  std::vector<uint8_t> bytes = encodeBmp24(testing::gradient(4, 4).pixels.data(), 4, 4);
  for (int at : {18, 22}) {  // width and height: 8000 (0x1F40)
    bytes[at] = 0x40;
    bytes[at + 1] = 0x1F;
  }
  const std::string path = folder.writeBytes("claim.bmp", bytes);
  const long before = peakVirtualKb();
  ASSERT_GT(before, 0);
  platform::Image image;
  EXPECT_FALSE(platform::decodeBmp(path, image));
  EXPECT_LT(peakVirtualKb() - before, 64 * 1024) << "kB of peak virtual size added";
}

}  // namespace
}  // namespace pelundario
