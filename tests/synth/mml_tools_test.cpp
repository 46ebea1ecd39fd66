// pelundario-mml's sound subcommands, run as the composer runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario {
namespace {

// Each test runs the tool as a child process through the shell, then judges it by its exit status,
// its two output streams and the audio files it leaves. The fixture writes the input files, run()
// gathers one invocation into a ToolRun, and samplesOf() turns file bytes into samples to compare.
// Paths noted in files_ are deleted after each test, so a test has to add those the tool writes
// for it.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

class MmlTools : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const {
    // The process id keeps test processes that run at the same time from sharing files.
    return ::testing::TempDir() + "synth_mml_" + std::to_string(getpid()) + "_" + name;
  }
  std::string write(const std::string& name, const std::string& text) {
    const std::string p = path(name);
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the tool reads it. Binary mode keeps the line ends as given.
    std::ofstream(p, std::ios::binary) << text;
    files_.push_back(p);
    return p;
  }
  // Runs the tool with args (already quoted as needed) under env.
  ToolRun run(const std::string& args, const std::string& env = "") {
    const std::string out = path("stdout"), err = path("stderr");
    files_.push_back(out);
    files_.push_back(err);
    // The shell reads env as assignments for this one command because it stands before the program
    // name. The paths sit in single quotes, so they may hold spaces but no single quote.
    const std::string command =
        env + " '" PELUNDARIO_MML_TOOL "' " + args + " >'" + out + "' 2>'" + err + "'";
    ToolRun r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
  }
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::vector<int16_t> samplesOf(const std::string& bytes, size_t skip) {
    std::vector<int16_t> s;
    // Samples are stored low byte first. Going through uint8_t keeps a low byte above 127 from
    // spreading its sign where char is signed: 0x80 0x01 gives 384, not -128. An odd byte at the
    // end is dropped.
    for (size_t i = skip; i + 1 < bytes.size(); i += 2) {
      s.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                       static_cast<uint8_t>(bytes[i + 1]) << 8));
    }
    return s;
  }
  void TearDown() override {
    for (const std::string& f : files_) std::remove(f.c_str());
  }
  std::vector<std::string> files_;
};

size_t leadingZeros(const std::vector<int16_t>& s) {
  // Counts single samples, not stereo frames. The result is the full size when everything is zero,
  // which serves below as the test for silence.
  size_t i = 0;
  while (i < s.size() && s[i] == 0) ++i;
  return i;
}

TEST_F(MmlTools, PlayThroughTheDiskDriverWritesWhatRenderWrites) {
  const std::string song = write("short.mml",
                                 "# a short song that ends on every channel\r\n"
                                 "0t150@2o5l8v12 cdefgab>c<x\r\n"
                                 "1t150@33o3l4v10 p3 c g c x\r\n"
                                 "3t150@68l16 v8 cccccccc x\r\n");
  const std::string raw = path("play.raw"), wav = path("render.wav");
  files_.push_back(raw);
  files_.push_back(wav);

  ASSERT_EQ(run("render '" + song + "' -o '" + wav + "' --seconds 2").status, 0);
  if (!PELUNDARIO_HAS_SDL) {
    // No sound device in a build without SDL: play says so instead.
    const ToolRun refused = run("play '" + song + "'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("built without SDL"), std::string::npos) << refused.err;
    return;
  }
  const ToolRun played =
      run("play '" + song + "'", "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "'");
  ASSERT_EQ(played.status, 0) << played.err;

  const std::vector<int16_t> rendered = samplesOf(slurp(wav), 44);
  const std::vector<int16_t> heard = samplesOf(slurp(raw), 0);
  // The song: from its first sound to its last (the rest is silence).
  const size_t first = leadingZeros(rendered);
  size_t last = rendered.size();
  while (last > first && rendered[last - 1] == 0) --last;
  // Left and right count separately, so 44100 samples are 22050 frames, half a second at 44100
  // frames a second.
  ASSERT_GT(last - first, 44100u) << "the song should sound for more than half a second";

  // The device starts with silence (its first block, and whatever played
  // before the song's start reached the mixer), then plays the very same
  // samples with no gap.
  const size_t lead = leadingZeros(heard);
  EXPECT_GE(lead, 2u * platform::BlockFrames);
  ASSERT_GE(heard.size(), lead + (last - first));
  for (size_t i = 0; i < last - first; ++i) {
    ASSERT_EQ(heard[lead + i], rendered[first + i]) << "sample " << i;
  }
}

TEST_F(MmlTools, InfoFindsLoopPointsAndPassLengths) {
  // At 120 beats per minute a quarter is 22050 samples; channel 3 follows
  // channel 0's tempo.
  const std::string song = write("loops.mml",
                                 "0t120 c4 L d4 e8 e8\r\n"
                                 "1t120 [c4 [d8]2]2 L e4\r\n"
                                 "2 c4 d4 x\r\n"
                                 "3t0 l16 L cccc\r\n"
                                 "4v10\r\n");
  const ToolRun r = run("info '" + song + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // Channel 1 by hand: the inner loop is two eighths, 22050 samples, the outer body 44100, and two
  // passes put the loop point at 88200. Channel 3 has four sixteenths of 5512.5, so 22050 a pass.
  // Channel 4 has a command but no note and is listed like the empty channels.
  EXPECT_EQ(r.out.substr(0, r.out.rfind("peak")),
            "channel 0 part 1 loop 22050 pass 44100 end -\n"
            "channel 1 part 1 loop 88200 pass 22050 end -\n"
            "channel 2 part 1 loop - pass - end 32072\n"
            "channel 3 part 1 loop 0 pass 22050 end -\n"
            "channel 4 part 0 loop - pass - end -\n"
            "channel 5 part 0 loop - pass - end -\n"
            "channel 6 part 0 loop - pass - end -\n"
            "channel 7 part 0 loop - pass - end -\n");
  int peak = -1;
  ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.rfind("peak"), "peak %d", &peak), 1);
  EXPECT_GT(peak, 1000);
  EXPECT_LE(peak, 32768);
}

TEST_F(MmlTools, EffectAndTextWriteWholeBlocks) {
  const std::string wav = path("fx.wav");
  files_.push_back(wav);
  struct Case {
    std::string args;
    size_t frames;
  };
  // The sizes are whole blocks of 1500 frames: 1 second is 44100 frames or 29.4 blocks, so 30
  // blocks are written, and 0.034 seconds is 1499.4 frames, which one block covers.
  const Case cases[] = {
      {"effect 7 -o '" + wav + "' --seconds 0.1", 4500},  // 4410 rounded up
      {"text --channel 5 -o '" + wav + "' --seconds 1 -- 'o4 c'", 45000},
      {"text -o '" + wav + "' --seconds 0.034 'c'", 1500},
  };
  for (const Case& k : cases) {
    const ToolRun r = run(k.args);
    ASSERT_EQ(r.status, 0) << k.args << ": " << r.err;
    const std::string bytes = slurp(wav);
    ASSERT_EQ(bytes.size(), 44 + k.frames * 4) << k.args;
    const std::vector<int16_t> s = samplesOf(bytes, 44);
    EXPECT_NE(leadingZeros(s), s.size()) << k.args << " should not be silent";
  }
}

TEST_F(MmlTools, BadArgumentsGiveOneLineAndExitTwo) {
  const std::string song = write("ok.mml", "0c\r\n");
  const std::string wav = path("bad.wav");
  files_.push_back(wav);
  // Some values sit just past a limit: the last channel is 7, and 24348 seconds come to 4294987200
  // bytes of samples, a little over 2^32 = 4294967296.
  const std::string cases[] = {
      "render",
      "render '" + path("missing.mml") + "' -o '" + wav + "'",
      "render '" + song + "'",
      "render '" + song + "' -o '" + wav + "' --seconds 0",
      "render '" + song + "' -o '" + wav + "' --seconds ten",
      // Past the 4 GiB a WAV file can hold: refused before anything is mixed.
      "render '" + song + "' -o '" + wav + "' --seconds 24348",
      "effect 3 -o '" + wav + "' --seconds 1e300",
      "render '" + song + "' -o '" + path("no/dir/x.wav") + "'",
      "effect 10 -o '" + wav + "'",
      "effect -o '" + wav + "'",
      "text --channel 8 -o '" + wav + "' c",
      "text -o '" + wav + "'",
      "info",
      "info '" + path("missing.mml") + "'",
      "play '" + path("missing.mml") + "'",
  };
  for (const std::string& args : cases) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    // Exactly one newline means one finished line of message, so neither silence nor a usage page
    // passes.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << args;
  }
}

}  // namespace
}  // namespace pelundario
