// Hostile input: every byte sequence must compile, run and split without
// crash, out-of-bounds access or a step that never returns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "music/song_splitter.h"
#include "music/sound_engine.h"
#include "music_test_support.h"

namespace pelundario {
namespace {

using test::runSample;

// Deterministic garbage: the same bytes on every run.
std::string garbage(uint32_t seed, size_t length, const std::string& alphabet = "") {
  // A linear congruential generator whose unsigned arithmetic wraps by definition, so the sequence
  // is the same on each platform. The top byte of the seed is used: seed 1 becomes 1015568748,
  // whose top byte is 60, '<'. With an alphabet, that byte picks a character by remainder. Without
  // one, zero bytes can occur, and they end the text where it is passed as a C string.
  std::string out(length, '\0');
  for (char& ch : out) {
    seed = seed * 1664525u + 1013904223u;
    const uint8_t b = static_cast<uint8_t>(seed >> 24);
    ch = alphabet.empty() ? static_cast<char>(b) : alphabet[b % alphabet.size()];
  }
  return out;
}

std::string repeat(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// Holds the invariants a channel must keep after any input, playing or stopped. Commands take two
// bytes, so pc must be even as well as inside the program.
void expectSaneChannel(const Channel& c, const std::string& what) {
  EXPECT_TRUE(c.pc >= 0 && c.pc < ProgramSize && c.pc % 2 == 0) << what << " pc " << c.pc;
  EXPECT_TRUE(c.loopPoint >= 0 && c.loopPoint < ProgramSize) << what;
  EXPECT_TRUE(c.loopDepth >= 0 && c.loopDepth < LoopLevels) << what;
  // The int{} conversion makes the failure message print a number even if the field is a character
  // type.
  EXPECT_TRUE(c.volume >= 0 && c.volume <= 15) << what << " volume " << int{c.volume};
  EXPECT_TRUE(c.pan >= 1 && c.pan <= 15) << what << " pan " << int{c.pan};
  EXPECT_LE(c.tone, 99) << what;
  // A NaN in timeLeft would make the test for "at least one sample left" fail on every sample, and
  // an infinite one would never count down, so both are ruled out.
  EXPECT_TRUE(std::isfinite(c.timeLeft) && std::isfinite(c.gateLeft)) << what;
  EXPECT_TRUE(std::isfinite(c.baseFrequency)) << what;
}

// Covers unbalanced and too deeply nested loops, loops without notes, dangling ties, values beyond
// their range and texts with more commands than a program holds. "c&" repeated 1500 times, for
// example, asks for 3000 two-byte commands. The literal after o\xff is split because the letter c
// would otherwise be read as a further hex digit.
std::vector<std::string> hostileTexts() {
  std::vector<std::string> texts = {"[[[[[",
                                    "]]]]]",
                                    "[[[[]]]]]]",
                                    "&&&&&&",
                                    "L",
                                    "LLLL",
                                    "[L]",
                                    "c L v10",
                                    "[c/[d/]/]",
                                    "//::[/:]",
                                    "c]]]",
                                    "[[[[v]99]99]99]99 c",
                                    "[[[[]99]99]99]99",
                                    "t0",
                                    "t0.01c",
                                    "t.c",
                                    "o\xff"
                                    "c",
                                    "c-r-o0c-<<<<c-",
                                    "c193c%0c999 l99c",
                                    "q9c&&&&d&",
                                    "_-99D-99o0c",
                                    "_99D99o9b+",
                                    "t255.99%99c..",
                                    "x",
                                    "\xff\xfe\xfd",
                                    std::string(5000, '&'),
                                    repeat("[c", 1200),
                                    repeat("c&", 1500),
                                    repeat("t99.99", 800),
                                    repeat("[/]99", 600),
                                    repeat("c193", 3000)};
  for (uint32_t seed = 1; seed <= 6; ++seed) texts.push_back(garbage(seed, 6000));
  // Drawing from characters the language uses gets deeper into the parser than raw bytes, many of
  // which are simply skipped.
  for (uint32_t seed = 7; seed <= 12; ++seed) {
    texts.push_back(garbage(seed, 3000, "cdefgabr<>o0123456789[]/:L&x%.+-tqlvpD_s()hijmn@w"));
  }
  // Starts at 1 because a zero byte would end the text early.
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  texts.push_back(repeat(everyByte, 8));
  return texts;
}

// Channels 0 and 5 both run because 't0' compiles differently: channel 0 gets the floor of 15, the
// others a 0 that follows channel 0. The engine is shared by all texts, so each start also has to
// cope with what the last one left behind. Texts may repeat for ever, hence the limit on samples.
TEST(Hostile, AnyTextCompilesAndRunsOnEveryKindOfChannel) {
  auto engine = std::make_unique<SoundEngine>();
  const std::vector<std::string> texts = hostileTexts();
  for (size_t t = 0; t < texts.size(); ++t) {
    for (int channel : {0, 5}) {
      const std::string what =
          "text " + std::to_string(t) + " on channel " + std::to_string(channel);
      engine->playChannelText(channel, texts[t].c_str());
      const Channel& c = engine->channel(channel);
      bool terminated = false;
      // The terminator normally comes no later than 2042, but a tempo with a fraction in the last
      // slot puts it at 2044 too. Only even offsets count, since a parameter can also be 255, as
      // in 't300'.
      for (int at = 0; at <= 2044 && !terminated; at += 2) terminated = c.program[at] == EndProgram;
      EXPECT_TRUE(terminated) << what;
      // The voice's countdown: one step whenever less than a sample is left.
      for (int s = 0; s < 50000 && c.playing != 0; ++s) runSample(*engine, channel);
      expectSaneChannel(c, what);
    }
  }
}

// Four nested loops of 99 passes would mean 99 x 99 x 99 x 99 = 96,059,601 empty passes without a
// sample of output. The channel has to end instead.
TEST(Hostile, TimeFreeLoopsEndTheChannelInsteadOfSpinning) {
  auto engine = std::make_unique<SoundEngine>();
  for (const char* text : {"[[[[]99]99]99]99", "c [[[[v]99]99]99]99", "c L [[]99]99"}) {
    engine->playChannelText(1, text);
    for (int s = 0; s < 200000 && engine->isChannelPlaying(1); ++s) runSample(*engine, 1);
    EXPECT_FALSE(engine->isChannelPlaying(1)) << text;
  }
  // A looped part without a note stops at its first wrap, not after spinning.
  engine->playChannelText(1, "c L v10 [v]");
  runSample(*engine, 1);
  while (engine->isChannelPlaying(1)) runSample(*engine, 1);
  // Only the leading c may have started; a higher count would mean that the song went back past
  // the L.
  EXPECT_EQ(engine->channel(1).noteCount, 1);
}

TEST(Hostile, AnySongFileSplitsAndStarts) {
  const std::vector<std::string> files = {
      "",
      std::string(1, '0'),
      std::string(1, '\r'),
      std::string(100000, '\r'),
      "0" + repeat("cdefgab", 150000),  // a 1 MB line without line end
      "5" + repeat("c", 1 << 20) + "\r\n6d",
      garbage(99, 1 << 16),
      garbage(100, 1 << 16, "01234567ABCDEFGH\r\n cdx[]&"),
      repeat("0\r", 5000),
  };
  auto engine = std::make_unique<SoundEngine>();
  for (size_t f = 0; f < files.size(); ++f) {
    size_t pieces = 0;
    size_t bytes = 0;
    // Files go in as pointer and length because they may contain zero bytes. An ASSERT inside the
    // callback leaves only that one call, not the test.
    splitSong(reinterpret_cast<const uint8_t*>(files[f].data()), files[f].size(),
              [&](int channel, const char*, size_t length) {
                ASSERT_TRUE(channel >= 0 && channel < ChannelCount);
                ++pieces;
                bytes += length;
              });
    // Pieces are parts of the input, so their lengths can't add up to more than the file.
    EXPECT_LE(bytes, files[f].size()) << "file " << f;
    engine->playSong(reinterpret_cast<const uint8_t*>(files[f].data()), files[f].size());
    for (int i = 0; i < ChannelCount; ++i) {
      for (int s = 0; s < 2000 && engine->channel(i).playing != 0; ++s) runSample(*engine, i);
      expectSaneChannel(engine->channel(i), "file " + std::to_string(f));
      EXPECT_EQ(engine->channel(i).textOwned, 0);
    }
  }
  // The 1 MB line fills channel 0's program up to its last slot.
  engine->playSong(reinterpret_cast<const uint8_t*>(files[4].data()), files[4].size());
  EXPECT_TRUE(engine->isChannelPlaying(0));
  // Notes take two bytes each: 1020 of them fill bytes 0 to 2039, the rest keep overwriting the
  // slot at 2040, and the terminator follows at 2042.
  EXPECT_EQ(engine->channel(0).program[2042], EndProgram);
}

}  // namespace
}  // namespace pelundario
