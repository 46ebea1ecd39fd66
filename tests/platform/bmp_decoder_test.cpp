// Pictures in the BMP forms a paint program writes besides 24-bit bottom-up:
// palettes, 16- and 32-bit pixels with and without masks, top-down rows, the
// old header. All come out as plain 0x00RRGGBB pixels; alpha is dropped, never
// blended into the colour. Broken palettes are refused, not read past.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bmp_samples.h"
#include "platform/platform.h"

namespace pelundario::platform {
namespace {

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

TEST_F(BmpDecoderTest, EveryFormComesOutAsItsColours) {
  for (const testing::BmpSample& sample : testing::bmpSamples()) {
    SCOPED_TRACE(sample.name);
    Image image;
    ASSERT_TRUE(decodeBmp(write(sample.bytes), image));
    EXPECT_EQ(image.width, sample.width);
    EXPECT_EQ(image.height, sample.height);
    EXPECT_EQ(image.pixels, sample.pixels);
    // The file is read row by row; the same bytes in memory decode alike.
    Image fromMemory;
    ASSERT_TRUE(decodeBmp(sample.bytes.data(), sample.bytes.size(), fromMemory));
    EXPECT_EQ(fromMemory.pixels, sample.pixels);
  }
}

TEST_F(BmpDecoderTest, FilesThatAreNotWholePicturesAreRefused) {
  const std::vector<uint8_t> whole = testing::bmpSamples().front().bytes;
  Image image{1, 1, {0xABCDEF}};
  // Shorter than its rows: refused before anything is read.
  const std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
  EXPECT_FALSE(decodeBmp(write(cut), image));
  // A FIFO in a picture's place is refused at once, not waited on.
  std::filesystem::remove(path_);
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_FALSE(decodeBmp(path_, image));
  EXPECT_EQ(image.pixels, std::vector<uint32_t>{0xABCDEF}) << "left untouched";
}

TEST_F(BmpDecoderTest, BrokenPalettesAreRefused) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  {  // a pixel names entry 2 of a two-colour palette
    std::vector<uint8_t> b = testing::bmpHeader(1, 1, 8, 40, 8, 4, 0);
    testing::putPalette(b, {0x111111, 0x222222});
    b.insert(b.end(), {2, 0, 0, 0});
    cases.push_back({"IndexPastThePalette", b});
  }
  {  // 17 colours claimed for a 4-bit picture
    std::vector<uint8_t> b = testing::bmpHeader(1, 1, 4, 40, 68, 4, 0);
    testing::putPalette(b, std::vector<uint32_t>(17, 0x123456));
    b.insert(b.end(), {0, 0, 0, 0});
    cases.push_back({"MoreColoursThanBits", b});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image{1, 1, {0xABCDEF}};
    EXPECT_FALSE(decodeBmp(write(c.bytes), image));
    EXPECT_EQ(image.pixels, std::vector<uint32_t>{0xABCDEF}) << "left untouched";
  }
}

// No slot shows more than the screen, so no picture may hold more pixels
// than it, in whatever shape: eight 1-bit 8192 x 8192 files of 8 MiB each
// would otherwise take 2 GB.
TEST_F(BmpDecoderTest, PicturesOfMorePixelsThanTheScreenAreRefused) {
  const struct {
    int width, height;
    bool ok;
  } cases[] = {
      {640, 360, true},  {8192, 28, true},  {1, 8192, true},
      {641, 360, false}, {8192, 29, false}, {8192, 8192, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const uint32_t rowBytes = (static_cast<uint32_t>(c.width) + 31) / 32 * 4;
    std::vector<uint8_t> b =
        testing::bmpHeader(c.width, c.height, 1, 40, 8, rowBytes * c.height, 0);
    testing::putPalette(b, {0x000000, 0xFFFFFF});
    b.resize(b.size() + rowBytes * static_cast<size_t>(c.height), 0xFF);
    Image image;
    EXPECT_EQ(decodeBmp(write(b), image), c.ok);
    EXPECT_EQ(decodeBmp(b.data(), b.size(), image), c.ok);
    if (c.ok) {
      EXPECT_EQ(image.pixels.size(), static_cast<size_t>(c.width) * c.height);
    }
  }
}

}  // namespace
}  // namespace pelundario::platform
