// pelundario-mml effect: one built-in sound effect rendered into a WAV file.
#include <cstdio>
#include <cstring>

#include "music/sound_effects.h"
#include "offline_render.h"
#include "subcommand.h"

namespace pelundario::mml {

namespace {

constexpr const char* EffectUsage =
    "usage: pelundario-mml effect ID -o OUT.wav [--seconds S]\n"
    "Starts built-in effect ID (1..9) at sample 0 and writes S seconds (default\n"
    "30, whole blocks) as a 16-bit stereo 44100 Hz WAV file.\n";

// Accepts a single digit: "7" gives 7, while "12" fails on its second character. An empty text
// fails the first comparison, so text[1] is not read; id is left alone on failure.
bool parseEffect(const char* text, int& id) {
  if (text[0] < '0' + FirstSoundEffect || text[0] > '0' + LastSoundEffect || text[1] != '\0')
    return false;
  id = text[0] - '0';
  return true;
}

}  // namespace

int runEffect(int argc, char** argv) {
  // 0 stands for no ID yet, which works because the accepted IDs start at 1.
  int id = 0;
  WavOptions wav;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(EffectUsage, stdout);
      return 0;
    }
    // Tried before the unknown-option test, which would otherwise reject -o. When an option is
    // taken, i already stands on its value.
    const OptionTaken taken = takeWavOption(argc, argv, i, wav);
    if (taken == OptionTaken::Failed) return ExitUsage;
    if (taken == OptionTaken::Yes) continue;
    if (arg[0] == '-' && arg[1] != '\0') return fail("unknown option", arg);
    if (id != 0) return fail("effect takes exactly one ID", arg);
    if (!parseEffect(arg, id)) return fail("effect ID must be 1..9", arg);
  }
  if (id == 0) return fail("effect needs an ID 1..9 (try effect --help)");
  if (wav.output == nullptr) return fail("effect needs -o OUT.wav");
  // Reached once both the ID and the output path are known, so incomplete arguments create no
  // file.
  return renderToWav([id](AudioOutput& out) { out.playEffect(id); }, wav.seconds, wav.output);
}

}  // namespace pelundario::mml
