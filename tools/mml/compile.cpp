// pelundario-mml compile: prints a channel's compiled program as hex bytes.
#include <cstdio>
#include <cstdlib>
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
  ChannelTextArgs args;
  const int exit = parseChannelTextArgs(argc, argv, "compile", CompileUsage, args);
  if (exit >= 0) return exit;
  const int channel = args.channel;

  // The engine holds eight 2 KiB programs; keep it off the stack.
  auto engine = std::make_unique<SoundEngine>();
  engine->stopChannel(channel);
  engine->clearProgram(channel);
  engine->compileChannel(channel, args.text);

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
