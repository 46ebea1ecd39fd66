// pelundario-mml info: where each channel of a song loops and how long one
// pass takes, found by running the sequencers in sample time without
// synthesis, and the loudest sample of the song's first minute.
//
// Output, one line per channel and a last line for the song:
//   channel N part P loop S pass L end E
//   peak A
// P is 1 when the channel plays after the start. S is the sample at which
// its looped part starts and L the samples of one pass of it; E is the
// sample at which a channel that stops ended. A value that does not apply,
// or was not found within the searched 20 minutes, is "-".
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "offline_render.h"
#include "subcommand.h"
#include "synth/voice.h"

namespace pelundario::mml {

namespace {

constexpr const char* InfoUsage =
    "usage: pelundario-mml info SONG.mml\n"
    "Prints per channel \"channel N part P loop S pass L end E\" (samples; \"-\"\n"
    "where it does not apply) and the song's \"peak A\": the highest absolute\n"
    "sample of its first rendered minute.\n";

constexpr uint64_t SearchFrames = 20ull * 60 * platform::SampleRate;  // samples
constexpr double PeakSeconds = 60;

// The sequencer's control state after a step: the same state at two step
// times means the program has come round to the same place.
struct ControlState {
  int32_t pc = 0;
  int32_t loopDepth = 0;
  std::array<int32_t, LoopLevels> loopStart{};
  std::array<int32_t, LoopLevels> loopPass{};
  std::array<uint8_t, LoopLevels> loopCount{};
  uint8_t tie = 0;

  static ControlState of(const Channel& c) {
    ControlState s;
    s.pc = c.pc;
    s.loopDepth = c.loopDepth;
    s.tie = c.tie;
    // Only the open levels matter; deeper slots hold what earlier loops left.
    for (int d = 1; d <= std::min(c.loopDepth, LoopLevels - 1); ++d) {
      s.loopStart[d] = c.loopStart[d];
      s.loopPass[d] = c.loopPass[d];
      s.loopCount[d] = c.loopCount[d];
    }
    return s;
  }
  bool operator==(const ControlState&) const = default;
};

struct ChannelTiming {
  bool part = false;
  bool open = false;  // still looking
  int64_t loopStart = -1;
  int64_t pass = -1;
  int64_t end = -1;
  int32_t loopPoint = 0;
  ControlState atLoop;
};

void print(int64_t value) {
  if (value < 0) {
    std::printf(" -");
  } else {
    std::printf(" %lld", static_cast<long long>(value));
  }
}

// Runs the channels in the mixer's order (channel by channel within each
// block), so channels that follow channel 0's tempo see it change as they
// do when they sound.
std::array<ChannelTiming, ChannelCount> measureLoops(const std::vector<uint8_t>& song) {
  auto engine = std::make_unique<SoundEngine>();
  engine->playSong(song.data(), song.size());
  Voice voice(*engine);
  std::array<ChannelTiming, ChannelCount> timing{};
  for (int i = 0; i < ChannelCount; ++i) {
    const Channel& c = engine->channel(i);
    ChannelTiming& t = timing[i];
    t.part = c.playing != 0;
    t.open = t.part;
    t.loopStart = t.part ? 0 : -1;  // a program without "L" loops from its start
    t.loopPoint = c.loopPoint;
    t.atLoop = ControlState::of(c);
  }
  for (uint64_t block = 0; block < SearchFrames; block += platform::BlockFrames) {
    bool anyOpen = false;
    for (int i = 0; i < ChannelCount; ++i) {
      const Channel& c = engine->channel(i);
      ChannelTiming& t = timing[i];
      for (int f = 0; f < platform::BlockFrames && c.playing != 0; ++f) {
        if (!voice.countDown(i) || !t.open) continue;
        const int64_t now = static_cast<int64_t>(block) + f + 1;  // the step starts this sample
        if (c.playing == 0) {
          t.open = false;
          t.loopStart = -1;
          t.end = now;
        } else if (c.loopPoint != t.loopPoint) {
          t.loopPoint = c.loopPoint;
          t.loopStart = now;
          t.atLoop = ControlState::of(c);
        } else if (ControlState::of(c) == t.atLoop) {
          t.open = false;
          t.pass = now - t.loopStart;
        }
      }
      anyOpen = anyOpen || t.open;
    }
    if (!anyOpen) break;
  }
  for (ChannelTiming& t : timing) {
    if (t.open) t.loopStart = t.pass = -1;
  }
  return timing;
}

int peakOfFirstMinute(const std::vector<uint8_t>& song) {
  auto engine = std::make_unique<SoundEngine>();
  AudioOutput out(*engine, nullptr);
  int peak = 0;
  out.setBlockSink([&peak](const int16_t* block, int frames) {
    for (int i = 0; i < frames * 2; ++i)
      peak = std::max(peak, std::abs(static_cast<int>(block[i])));
  });
  out.playSong(song.data(), song.size());
  out.renderUntil(framesFor(PeakSeconds));
  return peak;
}

}  // namespace

int runInfo(int argc, char** argv) {
  const char* song = nullptr;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(InfoUsage, stdout);
      return 0;
    }
    if (arg[0] == '-' && arg[1] != '\0') return fail("unknown option", arg);
    if (song != nullptr) return fail("info takes exactly one SONG file", arg);
    song = arg;
  }
  if (song == nullptr) return fail("info needs a SONG file (try info --help)");
  std::vector<uint8_t> data;
  if (!readSong(song, data)) return ExitUsage;

  const std::array<ChannelTiming, ChannelCount> timing = measureLoops(data);
  for (int i = 0; i < ChannelCount; ++i) {
    const ChannelTiming& t = timing[i];
    std::printf("channel %d part %d loop", i, t.part ? 1 : 0);
    print(t.loopStart);
    std::printf(" pass");
    print(t.pass);
    std::printf(" end");
    print(t.end);
    std::printf("\n");
  }
  std::printf("peak %d\n", peakOfFirstMinute(data));
  return 0;
}

}  // namespace pelundario::mml
