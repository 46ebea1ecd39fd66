// pelundario-mml text: one MML text on one channel rendered into a WAV file.
#include <cstdio>
#include <cstring>

#include "offline_render.h"
#include "subcommand.h"

namespace pelundario::mml {

namespace {

constexpr const char* TextUsage =
    "usage: pelundario-mml text [--channel N] [-o OUT.wav] [--seconds S] [--] TEXT\n"
    "Starts TEXT alone on channel N (0..7, default 0), as an effect starts, and\n"
    "writes S seconds (default 30, whole blocks) as a 16-bit stereo 44100 Hz WAV\n"
    "file. -o is required; \"--\" lets TEXT start with \"-\".\n";

}  // namespace

int runText(int argc, char** argv) {
  int channel = 0;
  const char* text = nullptr;
  WavOptions wav;
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
      if (std::strcmp(arg, "--") == 0) {
        optionsEnded = true;
        continue;
      }
      if (std::strcmp(arg, "--help") == 0) {
        std::fputs(TextUsage, stdout);
        return 0;
      }
      if (std::strcmp(arg, "--channel") == 0) {
        if (!parseChannel(i + 1 < argc ? argv[i + 1] : nullptr, channel)) {
          return fail("--channel needs a channel number 0..7");
        }
        ++i;
        continue;
      }
      const OptionTaken taken = takeWavOption(argc, argv, i, wav);
      if (taken == OptionTaken::Failed) return ExitUsage;
      if (taken == OptionTaken::Yes) continue;
      return fail("unknown option (use -- before a text starting with -)", arg);
    }
    if (text != nullptr) return fail("text takes exactly one TEXT", arg);
    text = arg;
  }
  if (text == nullptr) return fail("text needs a TEXT (try text --help)");
  if (wav.output == nullptr) return fail("text needs -o OUT.wav");
  return renderToWav([channel, text](AudioOutput& out) { out.playChannelText(channel, text); },
                     wav.seconds, wav.output);
}

}  // namespace pelundario::mml
