// pelundario-mml effect: one built-in sound effect rendered into a WAV file.
#include <cstdio>
#include <cstring>

#include "offline_render.h"
#include "subcommand.h"

namespace pelundario::mml {

namespace {

constexpr const char* EffectUsage =
    "usage: pelundario-mml effect ID -o OUT.wav [--seconds S]\n"
    "Starts built-in effect ID (1..9) at sample 0 and writes S seconds (default\n"
    "30, whole blocks) as a 16-bit stereo 44100 Hz WAV file.\n";

constexpr int FirstEffect = 1;
constexpr int LastEffect = 9;

bool parseEffect(const char* text, int& id) {
  if (text[0] < '0' + FirstEffect || text[0] > '0' + LastEffect || text[1] != '\0') return false;
  id = text[0] - '0';
  return true;
}

}  // namespace

int runEffect(int argc, char** argv) {
  int id = 0;
  const char* output = nullptr;
  double seconds = DefaultSeconds;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(EffectUsage, stdout);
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
    } else if (id != 0) {
      return fail("effect takes exactly one ID", arg);
    } else if (!parseEffect(arg, id)) {
      return fail("effect ID must be 1..9", arg);
    }
  }
  if (id == 0) return fail("effect needs an ID 1..9 (try effect --help)");
  if (output == nullptr) return fail("effect needs -o OUT.wav");
  return renderToWav([id](AudioOutput& out) { out.playEffect(id); }, seconds, output);
}

}  // namespace pelundario::mml
