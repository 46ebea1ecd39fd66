// pelundario-mml: the composer's tool and the sound engine's test bench.
#include <cstdio>
#include <cstring>

#include "subcommand.h"

namespace pelundario::mml {

// Declared here so the table below can hold their addresses. runPlay has two definitions, one for
// builds with SDL and one for builds without, so a build must link exactly one of them.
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
  std::fprintf(out,
               "\nExit status:\n"
               "  0  success\n"
               "  2  a missing file or bad arguments\n");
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

// The tests run left to right and stop at the first failure. An empty string fails on text[0], so
// text[1] is read only after a digit. "12" fails on text[1], and channel is left unchanged on
// failure.
bool parseChannel(const char* text, int& channel) {
  if (text == nullptr || text[0] < '0' || text[0] > '7' || text[1] != '\0') return false;
  channel = text[0] - '0';
  return true;
}

int parseChannelTextArgs(int argc, char** argv, const char* name, const char* usage,
                         ChannelTextArgs& args, const OptionParser& more) {
  char message[80];
  bool optionsEnded = false;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    // A lone "-" and an empty argument are not options, so both count as TEXT.
    if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
      if (std::strcmp(arg, "--") == 0) {
        optionsEnded = true;
        continue;
      }
      if (std::strcmp(arg, "--help") == 0) {
        std::fputs(usage, stdout);
        return 0;
      }
      if (std::strcmp(arg, "--channel") == 0) {
        // At the end of the arguments nullptr stands for the missing value, which parseChannel
        // rejects.
        if (!parseChannel(i + 1 < argc ? argv[i + 1] : nullptr, args.channel)) {
          return fail("--channel needs a channel number 0..7");
        }
        ++i;
        continue;
      }
      // An empty std::function tests false, so without an extra parser the option counts as
      // unknown. The parser gets i by reference and moves it past any value it takes.
      const OptionTaken taken = more ? more(argc, argv, i) : OptionTaken::No;
      // The parser has already printed its error line, so nothing is printed here.
      if (taken == OptionTaken::Failed) return ExitUsage;
      if (taken == OptionTaken::Yes) continue;
      return fail("unknown option (use -- before a text starting with -)", arg);
    }
    // A text of several words must be quoted in the shell, or its second word ends up here.
    if (args.text != nullptr) {
      std::snprintf(message, sizeof message, "%s takes exactly one TEXT", name);
      return fail(message, arg);
    }
    args.text = arg;
  }
  if (args.text == nullptr) {
    std::snprintf(message, sizeof message, "%s needs a TEXT (try %s --help)", name, name);
    return fail(message);
  }
  return -1;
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
    // Both argument values shift by two, so a subcommand's argv[0] is its first argument, not a
    // program name.
    if (std::strcmp(name, s.name) == 0) return s.run(argc - 2, argv + 2);
  }
  return fail("unknown subcommand", name);
}
