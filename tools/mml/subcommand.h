// One subcommand of pelundario-mml: its name, its usage line and the function
// that runs it on the arguments after the subcommand's name. A run returns
// the process exit code: 0 done, 2 bad arguments or missing input (after one
// line on stderr).
#pragma once

#include <functional>

namespace pelundario::mml {

using SubcommandRun = int (*)(int argc, char** argv);

struct Subcommand {
  const char* name;
  const char* usage;
  SubcommandRun run;
};

constexpr int ExitUsage = 2;

// Prints "pelundario-mml: " and the message as one line on stderr; returns ExitUsage.
int fail(const char* message);
int fail(const char* message, const char* detail);

// Parses a channel number argument "0".."7"; false for anything else.
bool parseChannel(const char* text, int& channel);

// Whether an option parser took argv[i]; Failed after its one-line error.
enum class OptionTaken { No, Yes, Failed };
using OptionParser = std::function<OptionTaken(int argc, char** argv, int& i)>;

// What a subcommand that works on one MML text on one channel reads.
struct ChannelTextArgs {
  int channel = 0;
  const char* text = nullptr;
};

// Reads [--channel N] [--help] [more's options] [--] TEXT for the subcommand
// name; --help prints usage. Returns -1 when the subcommand goes on, else its
// exit code.
int parseChannelTextArgs(int argc, char** argv, const char* name, const char* usage,
                         ChannelTextArgs& args, const OptionParser& more = nullptr);

}  // namespace pelundario::mml
