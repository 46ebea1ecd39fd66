#include "synth/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario {
namespace {

uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t read16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavWriter, HeaderAndLittleEndianSamples) {
  const int16_t samples[] = {1, -1, 32767, -32768, 0x1234, 0};
  const std::vector<uint8_t> b = encodeWav(samples, 3);
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(read32(b, 4), 36u + 12u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(read32(b, 16), 16u);
  EXPECT_EQ(read16(b, 20), 1);        // PCM
  EXPECT_EQ(read16(b, 22), 2);        // stereo
  EXPECT_EQ(read32(b, 24), 44100u);   // frames per second
  EXPECT_EQ(read32(b, 28), 176400u);  // bytes per second
  EXPECT_EQ(read16(b, 32), 4);        // bytes per frame
  EXPECT_EQ(read16(b, 34), 16);       // bits per sample
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(read32(b, 40), 12u);
  const std::vector<uint8_t> data(b.begin() + 44, b.end());
  EXPECT_EQ(data,
            (std::vector<uint8_t>{1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12, 0, 0}));
}

TEST(WavWriter, EmptySoundIsAValidFile) {
  const std::vector<uint8_t> b = encodeWav(nullptr, 0);
  ASSERT_EQ(b.size(), 44u);
  EXPECT_EQ(read32(b, 40), 0u);
}

TEST(WavWriter, WritesTheFileAndReportsFailure) {
  const std::string path = ::testing::TempDir() + "synth_wav_writer_test.wav";
  const int16_t samples[] = {5, -5};
  ASSERT_TRUE(writeWav(path, samples, 1));
  std::vector<uint8_t> read;
  ASSERT_EQ(platform::readFile(path, read, 1024), platform::ReadResult::Ok);
  EXPECT_EQ(read, encodeWav(samples, 1));
  std::remove(path.c_str());

  EXPECT_FALSE(writeWav(::testing::TempDir() + "no/such/dir/x.wav", samples, 1));
}

}  // namespace
}  // namespace pelundario
