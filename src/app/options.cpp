// Command-line parsing: every option is checked before anything runs, so a
// mistyped command writes nothing.
#include "app/options.h"

#include <charconv>

#include "app/settings.h"
#include "net/net_protocol.h"

namespace pelundario {

namespace {

// The largest --frames accepted; more than two weeks of play at 60 per second.
constexpr uint64_t MaxFrameCount = 100'000'000;  // frames

// A computer level for --arena, or `none` (0) for the second.
bool parseLevel(const std::string& text, bool noneAllowed, int& out) {
  // 0 cannot be mistaken for a level, as those start at 1.
  if (noneAllowed && text == "none") {
    out = 0;
    return true;
  }
  // Exactly one character is taken, so "05" and "10" are refused along with "0" and "6".
  if (text.size() != 1 || text[0] < '1' || text[0] > '5') return false;
  out = text[0] - '0';
  return true;
}

bool parseCount(const std::string& text, uint64_t& out) {
  // The largest 64-bit number has 20 digits. Longer text is refused even when it is only padded
  // with zeros.
  if (text.empty() || text.size() > 20) return false;
  for (char c : text) {
    // Digits alone pass: "+5", "-1", "5x" and " 5" all fail here.
    if (c < '0' || c > '9') return false;
  }
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Twenty nines pass the length check but overflow 64 bits, which from_chars reports in ec. The
  // MaxFrameCount limit holds for each caller, so a seed or a match count above 100,000,000 is
  // refused as well.
  if (ec != std::errc() || end != text.data() + text.size() || value > MaxFrameCount) return false;
  // Written only on success; after a failure the caller's value is as it was.
  out = value;
  return true;
}

// An argument as an error message may quote it: control bytes (a newline
// above all) would break the promised single line, so they show as '?'.
std::string quoted(const std::string& arg) {
  std::string shown = arg;
  for (char& c : shown) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 names, out of this test: as a signed char
    // they would be negative and count as below 0x20. An argument of a, newline, b is quoted as
    // 'a?b'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return "'" + shown + "'";
}

}  // namespace

std::string usageText() {
  // Plain literal text: levels, defaults and limits named here do not follow the constants and
  // checks in the code, so a change to one of those needs the same change here. main prints the
  // data paths after it.
  return "Usage: pelundario [OPTION]...\n"
         "Play Pelundario in a window, or run a recorded game without one.\n"
         "\n"
         "  --record FILE      write the input of the whole run to FILE as a replay\n"
         "                     when the game ends\n"
         "  --replay FILE      play the replay FILE back: in the window in real time\n"
         "                     (the keyboard takes over when it ends), or with\n"
         "                     --headless as fast as possible\n"
         "  --demo             start the attract mode at once: the recorded demo\n"
         "                     games play in turn until a key or button is pressed\n"
         "  --versus           open the versus setup screen at once, where two players\n"
         "                     join from the two halves of the keyboard or from pads;\n"
         "                     with --record the match starts at once, left half\n"
         "                     against right half, so that it replays as played\n"
         "  --headless         no window and no sound device; needs --replay\n"
         "  --frames N         with --headless: run N frames (default: the replay's length)\n"
         "  --trace FILE       with --headless: write one JSON line per frame to FILE\n"
         "  --screenshot FILE  with --headless: write the last picture to FILE as a BMP\n"
         "  --wav FILE         with --headless: write all rendered sound to FILE as a WAV\n"
         "  --arena A B        with --headless: computer level A (1-5) against level B\n"
         "                     (1-5, or none: A plays an endless board alone); the last\n"
         "                     line is `A wins X, B wins Y, draws Z`\n"
         "  --computer LEVEL   with --versus or a versus replay: the computer at LEVEL\n"
         "                     (1-5) plays the right side (a replay's right-hand input\n"
         "                     is then not used)\n"
         "  --host [PORT]      open the window waiting on UDP PORT (default: net_port,\n"
         "                     else 7650) for the other player of an online match,\n"
         "                     this player on the left board; with --headless and a\n"
         "                     versus replay, play the replay's left-hand input in\n"
         "                     real time instead\n"
         "  --join HOST[:PORT] the same, joining the match that HOST offers, this player\n"
         "                     on the right board (headless: the replay's right-hand\n"
         "                     input; the input delay is net_input_delay, else 2 frames)\n"
         "  --matches N        with --arena: how many matches (default 1)\n"
         "  --seed S           with --arena: the seed every match's deal is drawn from\n"
         "                     (default 1)\n"
         "  --settings FILE    read and keep the settings in FILE; without it a window\n"
         "                     uses the settings file below and --headless none\n"
         "  --scale N          show the window N times 640 x 360 (0: the largest that\n"
         "                     fits 85% of the screen; never more than the screen holds)\n"
         "  --fullscreen       start in fullscreen\n"
         "  --window           start in a window\n"
         "                     (--scale, --fullscreen and --window are remembered)\n"
         "  --help             show this text and exit\n"
         "  --version          show the version and exit\n"
         "\n"
         "Keys (by default): arrows move, Z or Space turns and chooses, X or Return\n"
         "turns the other way, Escape pauses. F11 or Alt+Enter toggles fullscreen;\n"
         "Ctrl+Q quits, saving the ranking as closing the window does. On the pause,\n"
         "Backspace asks to leave the game. F2 on the title opens versus; there the\n"
         "left player's keys are A / D, W, S, G, H and Tab.\n"
         "\n"
         "The game reads img/ and bgm/ from the first folder that holds both: the\n"
         "working directory, the program's folder, ../share/pelundario beside it, or\n"
         "the folder it was installed to. A game folder (one of the first two) keeps\n"
         "ranking.dat beside the data; an installed game keeps it in\n"
         "$XDG_DATA_HOME/pelundario (~/.local/share/pelundario). Settings are in\n"
         "$XDG_CONFIG_HOME/pelundario/settings.ini (~/.config/pelundario).\n"
         "After 30 seconds on the title screen with nothing pressed, a windowed game\n"
         "plays its recorded demo games (in demo/ beside img/) until a key or button is\n"
         "pressed; runs with --headless, --replay or --record never do, so that\n"
         "replays and recordings play as they were made.\n"
         "\n"
         "Exit status:\n"
         "  0  a normal end\n"
         "  1  the data cannot be found, an output file cannot be finished (what was\n"
         "     cut short is removed), or an online match was refused or broken off\n"
         "     (other versions or rules, a desync, a malformed packet)\n"
         "  2  bad options, an unreadable replay, an output file that cannot be created,\n"
         "     or an output that would overwrite the replay\n";
}

// Works in two passes. The first reads the arguments from left to right and checks each value
// alone; the second checks which options go together, so their order on the command line does not
// matter there. When an option with a value is repeated, the last one counts. The first rule
// broken gives the message.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  // Filled apart from out, which is assigned only on success, so a failed parse leaves the
  // caller's options unchanged.
  Options options;
  struct PathOption {
    const char* name;
    // A pointer to the member to fill, so that one loop serves all six file options.
    std::string Options::*field;
  };
  const PathOption pathOptions[] = {
      {"--replay", &Options::replay}, {"--record", &Options::record},
      {"--trace", &Options::trace},   {"--screenshot", &Options::screenshot},
      {"--wav", &Options::wav},       {"--settings", &Options::settings},
  };
  // i stands on the option itself; a branch that takes values moves it past them, or the next
  // round would read a value as an option.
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
    if (arg == "--demo") {
      options.demo = true;
      continue;
    }
    if (arg == "--versus") {
      options.versus = true;
      continue;
    }
    if (arg == "--fullscreen" || arg == "--window") {
      // The two share one field, so the later of --fullscreen and --window wins.
      options.fullscreen = arg == "--fullscreen";
      continue;
    }
    if (arg == "--scale") {
      uint64_t scale = 0;
      // The test for a missing argument must come first, since args[i + 1] would be out of range
      // after the last one. The upper limit is checked before the value is narrowed to int.
      if (i + 1 >= args.size() || !parseCount(args[i + 1], scale) || scale > MaxWindowScale) {
        error = "option --scale needs a whole number from 0 to " + std::to_string(MaxWindowScale);
        return false;
      }
      options.scale = static_cast<int>(scale);
      ++i;
      continue;
    }
    // A continue inside the inner loop only moves on to the next name, so this flag carries the
    // match out to the argument loop.
    bool isPathOption = false;
    for (const PathOption& p : pathOptions) {
      if (arg != p.name) continue;
      isPathOption = true;
      // An empty name is refused because the later checks read an empty field as an option not
      // given. A leading dash is allowed: in "--trace --wav" the trace file is called "--wav".
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option " + arg + " needs a file name";
        return false;
      }
      // Moves i, but arg still refers to the option, so the names left in the loop are not
      // compared with the file name.
      options.*p.field = args[++i];
    }
    if (isPathOption) continue;
    if (arg == "--arena") {
      int a = 0, b = 0;
      // Only the second level may be none: "3 none" is stored as the pair 3 and 0, while "none 3"
      // is an error.
      if (i + 2 >= args.size() || !parseLevel(args[i + 1], false, a) ||
          !parseLevel(args[i + 2], true, b)) {
        error = "option --arena needs two computer levels 1 to 5 (the second may be none)";
        return false;
      }
      options.arena = std::pair{a, b};
      i += 2;
      continue;
    }
    if (arg == "--computer") {
      int level = 0;
      if (i + 1 >= args.size() || !parseLevel(args[i + 1], false, level)) {
        error = "option --computer needs a computer level 1 to 5";
        return false;
      }
      options.computer = level;
      ++i;
      continue;
    }
    if (arg == "--host") {
      // 0 means that no port was named, since a named one is at least 1.
      options.host = 0;
      uint64_t port = 0;
      // The port is optional, so the next argument is taken for one only when it is not empty and
      // does not start with a dash. "--host --headless" leaves --headless for the next round,
      // while "--host abc" is an error.
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
        if (!parseCount(args[i + 1], port) || port < 1 || port > 65535) {
          error = "option --host takes a UDP port from 1 to 65535";
          return false;
        }
        // The range check above makes this narrowing lossless.
        options.host = static_cast<uint16_t>(port);
        ++i;
      }
      continue;
    }
    if (arg == "--join") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = "option --join needs HOST or HOST:PORT";
        return false;
      }
      // Kept whole: the host and the port are not separated or checked here.
      options.join = args[++i];
      continue;
    }
    if (arg == "--matches" || arg == "--seed") {
      uint64_t value = 0;
      const bool seed = arg == "--seed";
      // A seed of 0 is accepted, but 0 matches is not.
      if (i + 1 >= args.size() || !parseCount(args[i + 1], value) || (!seed && value == 0) ||
          value > UINT32_MAX) {
        error = "option " + arg + (seed ? " needs a whole number" : " needs a whole number from 1");
        return false;
      }
      (seed ? options.seed : options.matches) = value;
      ++i;
      continue;
    }
    if (arg == "--frames") {
      uint64_t count = 0;
      // 0 is allowed and differs from leaving the option out: a headless run then plays no frame
      // instead of the replay's length.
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
  // Leaves before the rules on combinations, so "--help --matches 3" still shows the help. An
  // unknown option or a bad value beside --help has already failed above.
  if (options.help || options.version) {
    out = options;
    return true;
  }
  if ((options.matches || options.seed) && !options.arena) {
    error = "--matches and --seed need --arena";
    return false;
  }
  if (options.arena && (!options.headless || !options.replay.empty() || !options.record.empty() ||
                        options.frames || !options.trace.empty() ||
                        !options.screenshot.empty() || !options.wav.empty())) {
    error = "--arena needs --headless and runs without --replay, --record, --frames or outputs";
    return false;
  }
  // Only asks that a replay was named; main finds out whether it is a versus one once it is
  // loaded.
  if (options.computer && !options.versus && options.replay.empty()) {
    error = "--computer needs --versus or a versus replay";
    return false;
  }
  if (options.host && !options.join.empty()) {
    error = "--host and --join cannot be used together";
    return false;
  }
  const bool online = options.host || !options.join.empty();
  // The replay supplies this side's input, so it is required. --trace and --record are left out of
  // the list because they are allowed here.
  if (online && options.headless &&
      (options.replay.empty() || options.computer || options.frames || !options.screenshot.empty() ||
       !options.wav.empty())) {
    error = "--host and --join with --headless play a versus replay: they need --replay FILE "
            "(with --trace and --record as the only outputs)";
    return false;
  }
  // --record is not in this list, so an online match in the window may be recorded.
  if (online && !options.headless &&
      (!options.replay.empty() || options.computer || options.versus || options.demo)) {
    error = "--host and --join in the window play a match of their own: not with --replay, "
            "--versus, --computer or --demo";
    return false;
  }
  // The arena is the exception because its computer levels need no recorded input.
  if (options.headless && options.replay.empty() && !options.arena) {
    error = "--headless needs --replay FILE";
    return false;
  }
  if (options.demo && (options.headless || !options.replay.empty() || !options.record.empty())) {
    error = "--demo cannot be used with --headless, --replay or --record";
    return false;
  }
  // Without --arena, --versus and --headless cannot be combined: lacking a replay, the check for
  // --headless above fails, and with one this check does. --record is allowed beside --versus.
  if (options.versus && (options.demo || !options.replay.empty())) {
    error =
        "--versus cannot be used with --demo or --replay (a versus replay starts its match itself)";
    return false;
  }
  // A windowed run ends when the player leaves it, and these four are carried out by the headless
  // run alone.
  if (!options.headless && (options.frames || !options.trace.empty() ||
                            !options.screenshot.empty() || !options.wav.empty())) {
    error = "--frames, --trace, --screenshot and --wav need --headless";
    return false;
  }
  if (options.headless && (options.scale || options.fullscreen)) {
    error = "--scale, --fullscreen and --window need a window, not --headless";
    return false;
  }
  // Reached only when each value and each combination has passed.
  out = options;
  return true;
}

}  // namespace pelundario
