// pelundario-mml text: one MML text on one channel rendered into a WAV file.
#include <cstdio>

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
  ChannelTextArgs args;
  WavOptions wav;
  // The lambda fills the local wav by reference, and i is a reference too, so the option parser
  // can step past an option's value.
  const int exit = parseChannelTextArgs(
      argc, argv, "text", TextUsage, args,
      [&wav](int count, char** values, int& i) { return takeWavOption(count, values, i, wav); });
  // Zero also ends the run here, since --help has then printed the usage; only -1 goes on, which
  // lets --help work without -o.
  if (exit >= 0) return exit;
  if (wav.output == nullptr) return fail("text needs -o OUT.wav");
  // Capturing args by value copies the channel number and the text pointer, not the characters.
  return renderToWav(
      [args](AudioOutput& out) { out.playChannelText(args.channel, args.text); }, wav.seconds,
      wav.output);
}

}  // namespace pelundario::mml
