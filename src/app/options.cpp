// Command-line parsing: every option is checked before anything runs, so a
// mistyped command writes nothing.
#include "app/options.h"

#include <charconv>

namespace pelundario {

namespace {

// The largest --frames accepted; more than two weeks of play at 60 per second.
constexpr uint64_t MaxFrameCount = 100'000'000;  // frames

bool parseCount(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > MaxFrameCount) return false;
  out = value;
  return true;
}

// An argument as an error message may quote it: control bytes (a newline
// above all) would break the promised single line, so they show as '?'.
std::string quoted(const std::string& arg) {
  std::string shown = arg;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "'" + shown + "'";
}

}  // namespace

std::string usageText() {
  return "Usage: pelundario [OPTION]...\n"
         "Play Pelundario in a window, or run a recorded game without one.\n"
         "\n"
         "  --record FILE      write the input of the whole run to FILE as a replay\n"
         "                     when the game ends\n"
         "  --replay FILE      play the replay FILE back: in the window in real time\n"
         "                     (the keyboard takes over when it ends), or with\n"
         "                     --headless as fast as possible\n"
         "  --headless         no window and no sound device; needs --replay\n"
         "  --frames N         with --headless: run N frames (default: the replay's length)\n"
         "  --trace FILE       with --headless: write one JSON line per frame to FILE\n"
         "  --screenshot FILE  with --headless: write the last picture to FILE as a BMP\n"
         "  --wav FILE         with --headless: write all rendered sound to FILE as a WAV\n"
         "  --help             show this text and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "The game reads img/ and bgm/ and keeps ranking.dat in the working directory.\n";
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  Options options;
  struct PathOption {
    const char* name;
    std::string Options::*field;
  };
  const PathOption pathOptions[] = {
      {"--replay", &Options::replay}, {"--record", &Options::record},
      {"--trace", &Options::trace},   {"--screenshot", &Options::screenshot},
      {"--wav", &Options::wav},
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      options.help = true;
      continue;
    }
    if (arg == "--version") {
      options.version = true;
      continue;
    }
    if (arg == "--headless") {
      options.headless = true;
      continue;
    }
    bool isPathOption = false;
    for (const PathOption& p : pathOptions) {
      if (arg != p.name) continue;
      isPathOption = true;
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + arg + " needs a file name";
        return false;
      }
      options.*p.field = args[++i];
    }
    if (isPathOption) continue;
    if (arg == "--frames") {
      uint64_t count = 0;
      if (i + 1 >= args.size() || !parseCount(args[i + 1], count)) {
        error = "option --frames needs a whole number from 0 to " + std::to_string(MaxFrameCount);
        return false;
      }
      options.frames = count;
      ++i;
      continue;
    }
    error = "unknown option " + quoted(arg) + " (try --help)";
    return false;
  }
  if (options.help || options.version) {
    out = options;
    return true;
  }
  if (options.headless && options.replay.empty()) {
    error = "--headless needs --replay FILE";
    return false;
  }
  if (!options.headless && (options.frames || !options.trace.empty() ||
                            !options.screenshot.empty() || !options.wav.empty())) {
    error = "--frames, --trace, --screenshot and --wav need --headless";
    return false;
  }
  out = options;
  return true;
}

}  // namespace pelundario
