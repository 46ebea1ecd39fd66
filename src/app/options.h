// The command line of the game: a windowed run (optionally recording or
// playing back a replay) or a headless replay run with its output files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelundario {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool demo = false;               // start the attract mode at once
  bool versus = false;             // the versus setup screen at once (with --record: the match)
  std::string replay;              // empty: play from the keyboard and joystick
  std::string record;              // empty: no recording
  std::string trace;               // headless only
  std::string screenshot;          // headless only
  std::string wav;                 // headless only
  std::optional<uint64_t> frames;  // headless only; default: the replay's length
  // Empty: the user's settings file in a window, none at all headless, so
  // that a replay runs the same for everyone.
  std::string settings;
  std::optional<int> scale;        // --scale N, window only; 0: the largest that fits
  std::optional<bool> fullscreen;  // --fullscreen or --window, the last one given
  // --arena A B (headless only): computer levels 1..5; B 0 for `none`.
  std::optional<std::pair<int, int>> arena;
  std::optional<uint64_t> matches;  // --matches N, with --arena
  std::optional<uint64_t> seed;     // --seed S, with --arena
  // --computer LEVEL: the computer plays the right side of the versus match.
  std::optional<int> computer;
  // --host [PORT] or --join HOST[:PORT]: an online versus match, this side
  // playing its own column of the --replay (the host the left player).
  std::optional<uint16_t> host;  // 0: the settings' net_port
  std::string join;  // as typed: HOST or HOST:PORT
};

// Parses argv[1..]. False with a one-line message for an unknown option, a
// missing or malformed value, or a combination that makes no sense.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// The text printed by --help.
std::string usageText();

}  // namespace pelundario
