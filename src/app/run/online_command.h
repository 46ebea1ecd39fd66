// The whole online command: `--headless --replay FILE` with --host or
// --join, over ENet. Exit code.
#pragma once

namespace pelundario {

struct Options;
struct RunFiles;
int runOnlineCommand(const Options& options, const RunFiles& files);
// `--host [PORT]` or `--join HOST[:PORT]` without --headless: the window
// opens into the online match (waiting for the other player first).
int runOnlineWindow(const Options& options, const RunFiles& files);

}  // namespace pelundario
