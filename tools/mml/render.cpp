// pelundario-mml render: a song file rendered from sample 0 into a WAV file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "offline_render.h"
#include "subcommand.h"

namespace pelundario::mml {

namespace {

constexpr const char* RenderUsage =
    "usage: pelundario-mml render SONG.mml -o OUT.wav [--seconds S]\n"
    "Starts the song at sample 0 and writes S seconds (default 30, rounded up\n"
    "to whole 1500-frame blocks) as a 16-bit stereo 44100 Hz WAV file.\n";

}  // namespace

int runRender(int argc, char** argv) {
  const char* song = nullptr;
  const char* output = nullptr;
  double seconds = DefaultSeconds;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(RenderUsage, stdout);
      return 0;
    } else if (std::strcmp(arg, "-o") == 0) {
      if (value == nullptr) return fail("-o needs an output file");
      output = value;
      ++i;
    } else if (std::strcmp(arg, "--seconds") == 0) {
      if (!parseSeconds(value, seconds))
        return fail("--seconds needs a number above 0, at most 600");
      ++i;
    } else if (arg[0] == '-' && arg[1] != '\0') {
      return fail("unknown option", arg);
    } else if (song != nullptr) {
      return fail("render takes exactly one SONG file", arg);
    } else {
      song = arg;
    }
  }
  if (song == nullptr) return fail("render needs a SONG file (try render --help)");
  if (output == nullptr) return fail("render needs -o OUT.wav");

  std::vector<uint8_t> data;
  if (!readSong(song, data)) return ExitUsage;
  return renderToWav([&data](AudioOutput& out) { out.playSong(data.data(), data.size()); }, seconds,
                     output);
}

}  // namespace pelundario::mml
