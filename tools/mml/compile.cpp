// pelundario-mml compile: prints a channel's compiled program as hex bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "music/sound_engine.h"
#include "subcommand.h"

namespace pelundario::mml {

namespace {

constexpr const char* CompileUsage =
    "usage: pelundario-mml compile [--channel N] [--] TEXT\n"
    "Prints the channel program as hex bytes, from byte 0 through the first 255\n"
    "at an even offset. N is 0..7 (default 0); \"--\" lets TEXT start with \"-\".\n";

}  // namespace

int runCompile(int argc, char** argv) {
  int channel = 0;
  const char* text = nullptr;
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
      if (std::strcmp(arg, "--") == 0) {
        optionsEnded = true;
      } else if (std::strcmp(arg, "--help") == 0) {
        std::fputs(CompileUsage, stdout);
        return 0;
      } else if (std::strcmp(arg, "--channel") == 0) {
        if (!parseChannel(i + 1 < argc ? argv[i + 1] : nullptr, channel)) {
          return fail("--channel needs a channel number 0..7");
        }
        ++i;
      } else {
        return fail("unknown option (use -- before a text starting with -)", arg);
      }
      continue;
    }
    if (text != nullptr) return fail("compile takes exactly one TEXT", arg);
    text = arg;
  }
  if (text == nullptr) return fail("compile needs a TEXT (try compile --help)");

  // The engine holds eight 2 KiB programs; keep it off the stack.
  auto engine = std::make_unique<SoundEngine>();
  engine->stopChannel(channel);
  engine->clearProgram(channel);
  engine->compileChannel(channel, text);

  const uint8_t* program = engine->channel(channel).program;
  for (int at = 0; at < ProgramSize; at += 2) {
    std::printf(at == 0 ? "%02x" : " %02x", program[at]);
    if (program[at] == EndProgram) break;
    std::printf(" %02x", program[at + 1]);
  }
  std::printf("\n");
  return 0;
}

}  // namespace pelundario::mml
