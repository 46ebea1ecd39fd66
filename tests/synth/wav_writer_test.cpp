/*
 * Pins the WAV encoder to hand-written bytes, then uses it as the yardstick for the file-writing
 * paths: writeWav and the streaming writer must both leave on disk exactly what encodeWav returns
 * for the same samples. The files go into the test temp directory, are read back through the
 * platform layer and are removed once compared. Lengths are passed in frames, so one stereo frame
 * stands for two int16_t values and four data bytes.
 */
#include "synth/wav_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario {
namespace {

// A uint8_t promotes to int, so the top byte is cast first: 128 or more shifted by 24 would not
// fit a signed int. The caller must make sure that at + 3 lies inside b.
uint32_t read32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t read16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(WavWriter, HeaderAndLittleEndianSamples) {
  // Both extremes, both signs and a value with unequal bytes: 0x1234 must come out as 34 12, so
  // swapped bytes cannot pass unnoticed.
  const int16_t samples[] = {1, -1, 32767, -32768, 0x1234, 0};
  const std::vector<uint8_t> b = encodeWav(samples, 3);
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 bytes: 56 - 8 = 48.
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

  // The missing directories are not created on the way, so the call has to fail.
  EXPECT_FALSE(writeWav(::testing::TempDir() + "no/such/dir/x.wav", samples, 1));
}

// EXPECT rather than ASSERT, because a fatal assertion returns no value and so cannot stand in a
// function that returns one.
std::vector<uint8_t> slurp(const std::string& path) {
  std::vector<uint8_t> bytes;
  EXPECT_EQ(platform::readFile(path, bytes, size_t{1} << 30), platform::ReadResult::Ok) << path;
  return bytes;
}

// A streamed file holds exactly encodeWav's bytes, however the sound is cut
// into appends and whatever length was planned for the header.
TEST(WavFileWriter, StreamedFileEqualsTheEncodedOne) {
  std::vector<int16_t> samples(2 * 3001);
  // The multiplier is odd, so all 6002 values differ modulo 65536 and a lost, repeated or
  // misplaced block shows up in the comparison.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i * 40503u);
  const std::vector<uint8_t> expected = encodeWav(samples.data(), 3001);
  struct Case {
    const char* name;
    uint64_t planned;
    std::vector<size_t> appends;  // frames per call
  };
  // Every append list adds up to 3001 frames. The third contains an empty append, and the second
  // append of the last one crosses the planned length.
  const Case cases[] = {
      {"planned exactly", 3001, {1500, 1500, 1}},
      {"planned nothing", 0, {3001}},
      {"planned too long", 6000, {1, 0, 3000}},
      {"planned too short", 1500, {1000, 2001}},
  };
  const std::string path = ::testing::TempDir() + "synth_wav_stream_test.wav";
  for (const Case& c : cases) {
    WavFileWriter writer;
    ASSERT_TRUE(writer.open(path, c.planned)) << c.name;
    size_t at = 0;
    for (size_t frames : c.appends) {
      EXPECT_TRUE(writer.append(samples.data() + 2 * at, frames)) << c.name;
      at += frames;
    }
    EXPECT_EQ(writer.frames(), 3001u) << c.name;
    EXPECT_TRUE(writer.finish()) << c.name;
    EXPECT_FALSE(writer.isOpen());
    // The header must give the real length, not the plan: 3001 x 4 = 12004 data bytes even when
    // 6000 frames were announced.
    EXPECT_EQ(slurp(path), expected) << c.name;
  }
  std::remove(path.c_str());
}

TEST(WavFileWriter, AnUnfinishedWriterLeavesAValidFile) {
  const std::string path = ::testing::TempDir() + "synth_wav_unfinished_test.wav";
  const int16_t samples[] = {7, -7, 8, -8};
  {
    // No finish() here: the end of the scope destroys the writer, which must complete the file
    // before it is read back.
    WavFileWriter writer;
    ASSERT_TRUE(writer.open(path));
    ASSERT_TRUE(writer.append(samples, 2));
  }
  EXPECT_EQ(slurp(path), encodeWav(samples, 2));
  std::remove(path.c_str());
}

TEST(WavFileWriter, RefusesWhatAWavCannotHoldAndReportsFailedWrites) {
  const std::string path = ::testing::TempDir() + "synth_wav_limit_test.wav";
  const int16_t samples[] = {1, 2};
  // One writer serves the whole test, so a refused or failed open must leave it closed and ready
  // for the next open.
  WavFileWriter writer;
  EXPECT_FALSE(writer.open(path, WavFileWriter::MaxFrames + 1));
  EXPECT_FALSE(writer.isOpen());
  EXPECT_FALSE(writer.open(::testing::TempDir() + "no/such/dir/x.wav"));
  EXPECT_FALSE(writer.append(samples, 1)) << "nothing is open";

  ASSERT_TRUE(writer.open(path, WavFileWriter::MaxFrames));
  // Checked before a sample is read, so the short buffer is never overrun.
  EXPECT_FALSE(writer.append(samples, WavFileWriter::MaxFrames + 1));
  EXPECT_TRUE(writer.append(samples, 1));
  // The limit applies to the running total: one frame is already in, so this would make MaxFrames
  // + 1. The refusal must leave the count at 1.
  EXPECT_FALSE(writer.append(samples, WavFileWriter::MaxFrames));
  EXPECT_EQ(writer.frames(), 1u);
  EXPECT_TRUE(writer.finish());
  EXPECT_EQ(slurp(path), encodeWav(samples, 1));
  std::remove(path.c_str());

  // A full disk: the writes are buffered, so the failure shows when finishing.
  if (std::FILE* probe = std::fopen("/dev/full", "wb")) {
    std::fclose(probe);
    std::vector<int16_t> block(2 * 1500, 3);
    ASSERT_TRUE(writer.open("/dev/full", 100 * 1500));
    // The append results are ignored because a buffer that fills up on the way may report the
    // error early; only finish() must return false.
    for (int i = 0; i < 100; ++i) writer.append(block.data(), 1500);
    EXPECT_FALSE(writer.finish());
  }
}

}  // namespace
}  // namespace pelundario
