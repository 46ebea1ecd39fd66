// Pictures in the BMP forms a paint program writes besides 24-bit bottom-up:
// palettes, 16- and 32-bit pixels with and without masks, top-down rows, the
// old header. All come out as plain 0x00RRGGBB pixels; alpha is dropped, never
// blended into the colour. Broken palettes are refused, not read past.
#include <gtest/gtest.h>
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
  }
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

}  // namespace
}  // namespace pelundario::platform
