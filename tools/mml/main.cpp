// pelundario-mml: the composer's tool and the sound engine's test bench.
#include <cstdio>
#include <cstring>

#include "subcommand.h"

namespace pelundario::mml {

int runCompile(int argc, char** argv);
int runRender(int argc, char** argv);
int runEffect(int argc, char** argv);
int runText(int argc, char** argv);
int runInfo(int argc, char** argv);
int runPlay(int argc, char** argv);

namespace {

// One line per subcommand; each lives in its own file.
constexpr Subcommand Subcommands[] = {
    {"compile", "compile [--channel N] [--] TEXT", runCompile},
    {"render", "render SONG.mml -o OUT.wav [--seconds S]", runRender},
    {"effect", "effect ID -o OUT.wav [--seconds S]", runEffect},
    {"text", "text [--channel N] -o OUT.wav [--seconds S] [--] TEXT", runText},
    {"info", "info SONG.mml", runInfo},
    {"play", "play SONG.mml", runPlay},
};

void printUsage(FILE* out) {
  std::fprintf(out, "usage: pelundario-mml SUBCOMMAND ARGS...\n");
  for (const Subcommand& s : Subcommands) std::fprintf(out, "  pelundario-mml %s\n", s.usage);
}

}  // namespace

int fail(const char* message) {
  std::fprintf(stderr, "pelundario-mml: %s\n", message);
  return ExitUsage;
}

int fail(const char* message, const char* detail) {
  std::fprintf(stderr, "pelundario-mml: %s: %s\n", message, detail);
  return ExitUsage;
}

bool parseChannel(const char* text, int& channel) {
  if (text == nullptr || text[0] < '0' || text[0] > '7' || text[1] != '\0') return false;
  channel = text[0] - '0';
  return true;
}

}  // namespace pelundario::mml

int main(int argc, char** argv) {
  using namespace pelundario::mml;
  if (argc < 2) return fail("missing subcommand (try --help)");
  const char* name = argv[1];
  if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "-h") == 0) {
    printUsage(stdout);
    return 0;
  }
  for (const Subcommand& s : Subcommands) {
    if (std::strcmp(name, s.name) == 0) return s.run(argc - 2, argv + 2);
  }
  return fail("unknown subcommand", name);
}
