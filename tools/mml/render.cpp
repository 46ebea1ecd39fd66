// pelundario-mml render: a song file rendered from sample 0 into a WAV file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "offline_render.h"
#include "subcommand.h"

namespace pelundario::mml {

namespace {

// By the rounding given here, --seconds 1 asks for 44100 frames, which is 29.4 blocks, so 30
// blocks or 45000 frames are written.
constexpr const char* RenderUsage =
    "usage: pelundario-mml render SONG.mml -o OUT.wav [--seconds S]\n"
    "Starts the song at sample 0 and writes S seconds (default 30, rounded up\n"
    "to whole 1500-frame blocks) as a 16-bit stereo 44100 Hz WAV file.\n";

}  // namespace

int runRender(int argc, char** argv) {
  const char* song = nullptr;
  WavOptions wav;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(RenderUsage, stdout);
      return 0;
    }
    // Goes before the dash test below, which would otherwise refuse -o and --seconds as unknown
    // options.
    const OptionTaken taken = takeWavOption(argc, argv, i, wav);
    if (taken == OptionTaken::Failed) return ExitUsage;
    if (taken == OptionTaken::Yes) continue;
    // A lone "-" passes this test and becomes the SONG name, as does an empty argument; a name
    // such as "-a.mml" has to be given as "./-a.mml".
    if (arg[0] == '-' && arg[1] != '\0') return fail("unknown option", arg);
    if (song != nullptr) return fail("render takes exactly one SONG file", arg);
    song = arg;
  }
  if (song == nullptr) return fail("render needs a SONG file (try render --help)");
  if (wav.output == nullptr) return fail("render needs -o OUT.wav");

  std::vector<uint8_t> data;
  if (!readSong(song, data)) return ExitUsage;
  // The callback holds data by reference, so it must run before this function returns and the
  // vector is destroyed.
  return renderToWav([&data](AudioOutput& out) { out.playSong(data.data(), data.size()); },
                     wav.seconds, wav.output);
}

}  // namespace pelundario::mml
