// The MML compiler: text in, program bytes out.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "music/sound_engine.h"
#include "music_test_support.h"

namespace pelundario {
namespace {

using test::compileToDump;
using test::dumpProgram;

struct CompileCase {
  int channel;
  std::string text;
  std::string bytes;  // as the composer tool prints them
};

void PrintTo(const CompileCase& c, std::ostream* os) {
  *os << "channel " << c.channel << " '" << c.text << "'";
}

class CompilerTable : public testing::TestWithParam<CompileCase> {};

TEST_P(CompilerTable, ProducesTheProgram) {
  auto engine = std::make_unique<SoundEngine>();
  const CompileCase& c = GetParam();
  EXPECT_EQ(compileToDump(*engine, c.channel, c.text), c.bytes) << "text '" << c.text << "'";
}

// Parameters of LoopStart, LoopBreak and EndChannel are whatever the buffer
// held; in a fresh engine that is 00.
INSTANTIATE_TEST_SUITE_P(
    Commands, CompilerTable,
    testing::Values(
        CompileCase{0, "t120@2o4l16q7v14i30 cdefgab>cccccx",
                    "fd 78 f4 02 f8 07 fc 0e fa 1e 30 0c 32 0c 34 0c 35 0c 37 0c 39 0c 3b 0c "
                    "3c 0c 3c 0c 3c 0c 3c 0c 3c 0c fe 00 ff"},
        CompileCase{0, "", "fe 00 ff"}, CompileCase{0, " 0123+-.BZ\x80\xff\n", "fe 00 ff"},
        // Octaves: o0c is the Rest code, o9 and a letter set 108, '>' stops at 84.
        CompileCase{0, "o0c o0c+", "00 18 01 18 ff"},
        CompileCase{0, "o9c oac oZb+", "6c 18 6c 18 78 18 ff"},
        CompileCase{0,
                    "o c o\x90"
                    "c",
                    "00 18 00 18 ff"},
        CompileCase{0, "o9>c o8>c o6>c o6>>c", "54 18 54 18 54 18 54 18 ff"},
        CompileCase{0, ">c <<<<<<c+ <c+", "3c 18 01 18 01 18 ff"},
        // Lengths: l and % with and without digits, 0 read as 1.
        CompileCase{0, "l0c l5c l99c l4lc", "30 c0 30 26 30 01 30 18 ff"},
        CompileCase{0, "%7c %0c l4%c l123c", "30 07 30 01 30 18 30 10 ff"},
        // Note syntax: signs once and in order, %, digits, dots, clamps.
        CompileCase{0, "c+- c-+ r+ r- o0c-", "30 18 2f 18 01 18 00 18 00 18 ff"},
        CompileCase{0, "c3 c192 c193 c0 c1234", "30 40 30 01 30 00 30 c0 30 01 ff"},
        CompileCase{0, "c4. c4.. c4... c1. c%300 c%5.", "30 48 30 54 30 54 30 ff 30 ff 30 07 ff"},
        CompileCase{0, "l2.c", "30 60 ff"},
        // Parameter commands and their defaults.
        CompileCase{0, "v20v v7 p0 p p20 p9", "fc 0f fc 0d fc 07 ed 01 ed 08 ed 0f ed 09 ff"},
        CompileCase{0, "w h i j @ m n", "eb 54 fb 63 fa 00 f9 00 f4 00 f2 00 ee 00 ff"},
        CompileCase{0, "w0 h99 i123 j5 @76 m9 n50", "eb 00 fb 63 fa 0c f9 05 f4 4c f2 09 ee 32 ff"},
        CompileCase{0, "q0 q q1 q9", "f8 08 f8 08 f8 01 f8 09 ff"},
        CompileCase{0, "s-+5 s-80 s+7 D- D50 _-12 _",
                    "f3 05 f3 b0 f3 07 f5 00 f5 32 e9 f4 e9 00 ff"},
        CompileCase{0, "()[/:]]0]7Lx",
                    "ea 00 ea 01 f1 00 ef 00 ef 00 f0 02 f0 00 f0 07 f6 00 fe 00 ff"},
        // Tempo: the 15 floor, 't0' following channel 0 only on 1..7, fractions.
        CompileCase{0, "t10 t0", "fd 0f fd 0f ff"}, CompileCase{5, "t10 t0", "fd 0f fd 00 ff"},
        CompileCase{0, "t t300 t1234", "fd 78 fd ff fd 7b ff"},
        CompileCase{3, "t120.5 t120.25 t0.50 t90. t90.c",
                    "fd 78 ec 32 fd 78 ec 19 fd 00 ec 32 fd 5a fd 5a 30 18 ff"},
        // Ties: '&' first is ignored; the Tie always stands before the note it joins.
        CompileCase{0, "&c", "30 18 ff"}, CompileCase{0, "c&&d", "f7 00 f7 00 30 18 32 18 ff"},
        CompileCase{0, "c4&c4", "f7 00 30 30 30 30 ff"}, CompileCase{0, "v5&", "f7 00 fc 05 ff"}));

TEST(Compiler, FullBufferKeepsOverwritingTheLastSlot) {
  auto engine = std::make_unique<SoundEngine>();
  // 1020 c's fill slots 0..2038; of the ten commands after them only the last remains.
  std::string text(1020, 'c');
  text += "dddddddddt99.5e";
  compileToDump(*engine, 0, text);
  const uint8_t* program = engine->channel(0).program;
  for (int at = 0; at < 2040; at += 2) {
    ASSERT_EQ(program[at], 48) << "byte " << at;
    ASSERT_EQ(program[at + 1], 24) << "byte " << at;
  }
  EXPECT_EQ(program[2040], 52);  // the final 'e'
  EXPECT_EQ(program[2042], EndProgram);
  EXPECT_EQ(program[2047], 0) << "wrote past the last terminator";
}

TEST(Compiler, TempoWithFractionInTheLastSlotStaysInsideTheBuffer) {
  auto engine = std::make_unique<SoundEngine>();
  std::string text(1030, 'c');
  text += "t99.5";
  compileToDump(*engine, 0, text);
  const uint8_t* program = engine->channel(0).program;
  // The fraction went to 2042; the final terminator then covers it.
  EXPECT_EQ(program[2040], Tempo);
  EXPECT_EQ(program[2042], EndProgram);
  EXPECT_EQ(program[2043], 50);
  EXPECT_EQ(program[2044], EndProgram);
  EXPECT_EQ(program[2045], 0);
  EXPECT_EQ(program[2046], 0);
  EXPECT_EQ(program[2047], 0);
}

TEST(Compiler, LeavesProgramsAloneForBadChannelsAndPlayingChannels) {
  auto engine = std::make_unique<SoundEngine>();
  engine->compileChannel(-1, "c");
  engine->compileChannel(8, "c");
  engine->playChannelText(2, "c");  // repeats for ever
  ASSERT_TRUE(engine->isChannelPlaying(2));
  const std::string before = dumpProgram(engine->channel(2));
  engine->compileChannel(2, "d");
  EXPECT_EQ(dumpProgram(engine->channel(2)), before);
  EXPECT_EQ(before, "30 18 ff");
}

TEST(Compiler, NotSignificantParametersKeepTheOldBytes) {
  auto engine = std::make_unique<SoundEngine>();
  compileToDump(*engine, 1, "v9v9v9");
  EXPECT_EQ(compileToDump(*engine, 1, "[/x"), "f1 09 ef 09 fe 09 ff");
}

}  // namespace
}  // namespace pelundario
