// One subcommand of pelundario-mml: its name, its usage line and the function
// that runs it on the arguments after the subcommand's name. A run returns
// the process exit code: 0 done, 2 bad arguments or missing input (after one
// line on stderr).
#pragma once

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

}  // namespace pelundario::mml
