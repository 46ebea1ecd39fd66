/*
 * Reads the player's settings from text and writes them back, driven by one table that ties each
 * setting's name to a kind, a range and a member of Settings. Loading clears old temporaries,
 * reads a bounded number of bytes and hands whole lines to parse, which keeps the raw lines as
 * well as the values found in them. Saving passes the same SettingsFile to render, which walks
 * those kept lines, swaps in current values and appends settings that had no line. The readWhole
 * flag set while loading decides whether a later save may write at all, so a save needs the object
 * its load returned.
 */
#include "app/settings.h"

#include <algorithm>
#include <map>

#include "platform/net_address.h"

namespace pelundario {

namespace {

// Selects the branch in applyValue, resetValue, formatValue and expected. A new kind needs a case
// in all four; without one, applyValue rejects the value and the two text functions return an
// empty string.
enum class Kind { Number, Switch, Keys, Name, Language, Hosts };

// One line of the file per setting; Number values are whole numbers from
// low to high.
struct Spec {
  // Matched without regard to letter case when read, and written exactly as spelled here.
  const char* name;
  Kind kind;
  int low = 0;
  int high = 0;
  // Pointers to members let one row address its field in whichever Settings object is passed. The
  // row's kind decides which pointer is followed, so that one must not be null.
  int Settings::*number = nullptr;
  bool Settings::*toggle = nullptr;
  // Index into the bindings for Kind::Keys rows. The other rows hold Action::Count, which is one
  // past the last valid index and must not be used as one.
  Action action = Action::Count;
  const char* comment = "";
  std::string Settings::*text = nullptr;
  // Defaults to the main bindings, so only the left player's rows have to name theirs.
  KeyBindings Settings::*bindings = &Settings::keys;
};

// Row order is the order of a newly made file and of settings appended to an old one. A row with
// an empty comment gets no blank line before it there, so it stays grouped under the commented row
// above, as key_right does under key_left.
constexpr Spec Specs[] = {
    {"window_scale", Kind::Number, 0, MaxWindowScale, &Settings::windowScale, nullptr,
     Action::Count, "times 640 x 360, 0 = the largest that fits"},
    {"fullscreen", Kind::Switch, 0, 0, nullptr, &Settings::fullscreen, Action::Count, "on or off"},
    {"music_volume", Kind::Number, 0, MaxVolume, &Settings::musicVolume, nullptr, Action::Count,
     "0 to 10"},
    {"effects_volume", Kind::Number, 0, MaxVolume, &Settings::effectsVolume, nullptr, Action::Count,
     "0 to 10"},
    {"mute_in_background", Kind::Switch, 0, 0, nullptr, &Settings::muteInBackground, Action::Count,
     "silent while another window has the focus"},
    {"mute", Kind::Switch, 0, 0, nullptr, &Settings::mute, Action::Count, "on or off"},
    {"key_left", Kind::Keys, 0, 0, nullptr, nullptr, Action::Left, "one or two keys"},
    {"key_right", Kind::Keys, 0, 0, nullptr, nullptr, Action::Right, ""},
    {"key_up", Kind::Keys, 0, 0, nullptr, nullptr, Action::Up, ""},
    {"key_down", Kind::Keys, 0, 0, nullptr, nullptr, Action::Down, "also the soft drop"},
    {"key_turn_counter_clockwise", Kind::Keys, 0, 0, nullptr, nullptr, Action::TurnCounterClockwise,
     "also chooses in the menus"},
    {"key_turn_clockwise", Kind::Keys, 0, 0, nullptr, nullptr, Action::TurnClockwise, ""},
    {"key_pause", Kind::Keys, 0, 0, nullptr, nullptr, Action::Pause, ""},
    {"left_key_left", Kind::Keys, 0, 0, nullptr, nullptr, Action::Left,
     "versus: the left player's keys (the right player's are the ones above)", nullptr,
     &Settings::leftKeys},
    {"left_key_right", Kind::Keys, 0, 0, nullptr, nullptr, Action::Right, "", nullptr,
     &Settings::leftKeys},
    {"left_key_up", Kind::Keys, 0, 0, nullptr, nullptr, Action::Up, "", nullptr,
     &Settings::leftKeys},
    {"left_key_down", Kind::Keys, 0, 0, nullptr, nullptr, Action::Down, "", nullptr,
     &Settings::leftKeys},
    {"left_key_turn_counter_clockwise", Kind::Keys, 0, 0, nullptr, nullptr,
     Action::TurnCounterClockwise, "", nullptr, &Settings::leftKeys},
    {"left_key_turn_clockwise", Kind::Keys, 0, 0, nullptr, nullptr, Action::TurnClockwise, "",
     nullptr, &Settings::leftKeys},
    {"left_key_pause", Kind::Keys, 0, 0, nullptr, nullptr, Action::Pause, "", nullptr,
     &Settings::leftKeys},
    {"player_name", Kind::Name, 0, 0, nullptr, nullptr, Action::Count,
     "up to 10 letters, digits, spaces, - and .; empty: the login's name", &Settings::playerName},
    {"start_level", Kind::Number, 1, MaxStartLevel, &Settings::startLevel, nullptr, Action::Count,
     "the level an endless game starts at, 1 to 6"},
    {"computer_level", Kind::Number, 1, 5, &Settings::computerLevel, nullptr, Action::Count,
     "versus: the computer opponent's level, 1 to 5"},
    {"language", Kind::Language, 0, 0, nullptr, nullptr, Action::Count,
     "de, en, es, fr, it, pt ...; empty: the system's", &Settings::language},
    {"net_port", Kind::Number, 1, 65535, &Settings::netPort, nullptr, Action::Count,
     "the UDP port an online match is hosted on, and joined at when none is named"},
    {"net_input_delay", Kind::Number, 0, MaxNetInputDelay, &Settings::netInputDelay, nullptr,
     Action::Count, "frames an online match holds back your own moves, 0 to 4"},
    {"net_recent", Kind::Hosts, 0, 0, nullptr, nullptr, Action::Count,
     "the hosts last joined, newest first: host or host:port, comma separated"},
};
// Also sizes the per-setting arrays in parse and render, which share their index with Specs.
constexpr int SpecCount = static_cast<int>(std::size(Specs));

// Written only when the file has no lines at all; an existing file keeps its own opening.
constexpr const char* TemplateHeader[] = {
    "# Pelundario settings: one \"name = value\" per line; lines starting with #",
    "# are comments. The game rewrites this file when its options are left,",
    "# keeping comments and lines it does not know.",
};

constexpr size_t MaxShownValue = 40;  // bytes of a bad value quoted in a warning
// A temporary beside the settings older than this is no save still running.
constexpr uint32_t StaleTemporarySeconds = 60;  // s

// Returns a view into the same characters, empty when there is nothing but blanks. The carriage
// return counts as a blank, the line feed does not.
std::string_view trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Folds only A to Z, so the result does not depend on the locale. Passing both end iterators makes
// words of different length unequal: "mute" does not match "mute_in_background".
bool sameWord(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// A "name = value" line split up; comment is what follows a "#" after the
// value. False for blank lines, comments and lines without "=".
struct Entry {
  // Views into the line that was split, so an Entry must not outlive that line.
  std::string_view name, value, comment;
};
// For "music_volume = 7  # quiet" this gives the name "music_volume", the value "7" and the
// comment "# quiet". A semicolon starts a comment only at the front of a line; after the value it
// belongs to the value.
bool splitEntry(std::string_view line, Entry& out) {
  const std::string_view text = trimmed(line);
  if (text.empty() || text.front() == '#' || text.front() == ';') return false;
  // The first "=" splits the line, so any later one stays in the value.
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  out.name = trimmed(text.substr(0, equals));
  std::string_view rest = text.substr(equals + 1);
  const size_t hash = rest.find('#');
  // The comment keeps its "#", so render can put it back unchanged. Without a "#", the count
  // passed to substr below is npos and the value runs to the end of the line.
  out.comment = hash == std::string_view::npos ? std::string_view() : rest.substr(hash);
  out.value = trimmed(rest.substr(0, hash));
  return true;
}

// The index returned serves for Specs, for warnedAt in parse and for written in render; -1 marks a
// line that parse ignores and render copies through.
int findSpec(std::string_view name) {
  for (int i = 0; i < SpecCount; ++i) {
    if (sameWord(name, Specs[i].name)) return i;
  }
  return -1;
}

// Takes digits only, so "+5", "-1" and "7.5" fail while "007" gives 7. The output is untouched on
// failure.
bool parseNumber(std::string_view text, int low, int high, int& out) {
  // Five digits hold a UDP port; no int overflows on them.
  if (text.empty() || text.size() > 5) return false;
  // Five digits reach 99999 at most, so a row's high bound above that could never be entered.
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

bool parseSwitch(std::string_view text, bool& out) {
  for (const char* word : {"on", "true", "yes", "1"}) {
    // The comma operator stores the result first and then returns true for a recognised word.
    if (sameWord(text, word)) return out = true, true;
  }
  for (const char* word : {"off", "false", "no", "0"}) {
    if (sameWord(text, word)) return out = false, true;
  }
  return false;
}

// "Left, Keypad 4": one or two known keys, not the same one twice.
bool parseKeys(std::string_view text, std::array<KeyCode, KeysPerAction>& out) {
  // Collected in a local array, so a list that fails at its second key leaves the caller's
  // bindings as they were.
  std::array<KeyCode, KeysPerAction> keys{NoKey, NoKey};
  int count = 0;
  for (;;) {
    const size_t comma = text.find(',');
    const KeyCode key = keyFromName(trimmed(text.substr(0, comma)));
    // The count is checked before the store below, so a third key is refused instead of written
    // past the array. "Left, Left" fails on the last test, with count at 1 and the same key in
    // keys[0].
    if (key == NoKey || count == KeysPerAction || (count == 1 && keys[0] == key)) return false;
    keys[count++] = key;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  out = keys;
  return true;
}

// "a, b:7650, c": the valid addresses, in order, none twice, at most
// MaxRecentHosts of them; each bad entry goes into bad when given.
std::vector<std::string> hostEntries(std::string_view text, std::vector<std::string_view>* bad) {
  // The views put into bad point into text, so the caller has to use them while that text is
  // alive.
  std::vector<std::string> hosts;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view entry = trimmed(text.substr(0, comma));
    // Steps past the comma, or to the end after the last entry, so each round shortens the text
    // and the loop ends.
    text.remove_prefix(comma == std::string_view::npos ? text.size() : comma + 1);
    // Doubled or trailing commas are skipped without counting as bad: "a,,b," has two entries.
    if (entry.empty()) continue;
    // Checked before the limit, so bad entries are still reported once the list is full. Valid
    // entries past the limit, and exact repeats, are dropped without a report.
    if (!platform::validHostAddress(entry)) {
      if (bad != nullptr) bad->push_back(entry);
      continue;
    }
    if (hosts.size() < MaxRecentHosts && std::find(hosts.begin(), hosts.end(), entry) == hosts.end())
      hosts.emplace_back(entry);
  }
  return hosts;
}

// For all kinds but Hosts, false means the value was refused and the setting still has its earlier
// value; parse then calls resetValue to bring back the default.
bool applyValue(const Spec& spec, std::string_view value, Settings& settings) {
  switch (spec.kind) {
    case Kind::Number:
      return parseNumber(value, spec.low, spec.high, settings.*spec.number);
    case Kind::Switch:
      return parseSwitch(value, settings.*spec.toggle);
    case Kind::Keys:
      return parseKeys(value, (settings.*spec.bindings)[static_cast<int>(spec.action)]);
    case Kind::Name:
      if (!validPlayerName(value)) return false;
      settings.*spec.text = std::string(value);
      return true;
    case Kind::Language:
      if (!validLanguageCode(value)) return false;
      settings.*spec.text = std::string(value);
      return true;
    case Kind::Hosts:
      // Each entry on its own: parse() drops the bad ones.
      settings.netRecent = hostEntries(value, nullptr);
      return true;
  }
  return false;
}

// Copies just the one setting the row describes, so values already read from other lines survive.
void resetValue(const Spec& spec, const Settings& defaults, Settings& settings) {
  switch (spec.kind) {
    case Kind::Number:
      settings.*spec.number = defaults.*spec.number;
      break;
    case Kind::Switch:
      settings.*spec.toggle = defaults.*spec.toggle;
      break;
    case Kind::Keys:
      (settings.*spec.bindings)[static_cast<int>(spec.action)] =
          (defaults.*spec.bindings)[static_cast<int>(spec.action)];
      break;
    case Kind::Name:
    case Kind::Language:
      settings.*spec.text = defaults.*spec.text;
      break;
    case Kind::Hosts:
      settings.netRecent = defaults.netRecent;
      break;
  }
}

// The inverse of applyValue: what it returns goes into the file and must be accepted on the next
// read.
std::string formatValue(const Spec& spec, const Settings& settings) {
  switch (spec.kind) {
    case Kind::Number:
      return std::to_string(settings.*spec.number);
    case Kind::Switch:
      return settings.*spec.toggle ? "on" : "off";
    case Kind::Keys: {
      const auto& keys = (settings.*spec.bindings)[static_cast<int>(spec.action)];
      std::string text(keyName(keys[0]));
      // The separator is one parseKeys splits on, so "Left, Keypad 4" reads back as the same two
      // keys. A lone key is written without a comma, as a trailing one would leave an empty second
      // name.
      if (keys[1] != NoKey) text += ", " + std::string(keyName(keys[1]));
      return text;
    }
    case Kind::Name:
    case Kind::Language:
      return settings.*spec.text;
    case Kind::Hosts: {
      std::string text;
      for (const std::string& host : settings.netRecent) text += (text.empty() ? "" : ", ") + host;
      return text;
    }
  }
  return {};
}

// What a value of spec must look like, for a warning.
std::string expected(const Spec& spec) {
  switch (spec.kind) {
    case Kind::Number:
      return "a whole number from " + std::to_string(spec.low) + " to " + std::to_string(spec.high);
    case Kind::Switch:
      return "on or off";
    case Kind::Keys:
      return "one or two key names";
    case Kind::Name:
      return "a name of up to 10 letters, digits, spaces, - and .";
    case Kind::Language:
      return "a language code such as de or pt_BR";
    case Kind::Hosts:
      return "a host or host:port";
  }
  return {};
}

// Bytes a terminal would act on are shown as \xNN, so a warning stays one line.
std::string shown(std::string_view value) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < value.size() && i < MaxShownValue; ++i) {
    // Made unsigned first, because a byte from 0x80 up may be negative as a plain char and its
    // shifted value would then index before Hex.
    const auto byte = static_cast<unsigned char>(value[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
    } else {
      text += "\\x";
      text += Hex[byte >> 4];
      text += Hex[byte & 0xF];
    }
  }
  if (value.size() > MaxShownValue) text += "...";
  return text;
}

using KeyNames = std::array<std::array<std::string_view, KeysPerAction>, ActionCount>;

// Rows have to follow the order of Action, as the position in the table is the only link between a
// name and its action. An empty string fills the place of an absent second key.
KeyBindings bindingsNamed(const KeyNames& names) {
  KeyBindings keys{};
  for (int a = 0; a < ActionCount; ++a) {
    for (int k = 0; k < KeysPerAction; ++k) keys[a][k] = keyFromName(names[a][k]);
  }
  return keys;
}

}  // namespace

// With "pt_BR" the loop counts 2 letters, and the size of 5 equals 2 + 3, leaving room for "_" and
// two capitals. "de_" has size 3 and fails.
bool validLanguageCode(std::string_view code) {
  if (code.empty()) return true;
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  size_t letters = 0;
  while (letters < code.size() && lower(code[letters])) ++letters;
  if (letters < 2 || letters > 3) return false;
  if (letters == code.size()) return true;
  // The size is compared first, so the indexing after it stays inside the code.
  return code.size() == letters + 3 && code[letters] == '_' && upper(code[letters + 1]) &&
         upper(code[letters + 2]);
}

void rememberHost(std::vector<std::string>& recent, const std::string& address) {
  if (!platform::validHostAddress(address)) return;
  // Removing the address before inserting it is what moves it up: joining c in a, b, c gives c, a,
  // b. With five others in the list, the insert makes six and the resize drops the last.
  recent.erase(std::remove(recent.begin(), recent.end(), address), recent.end());
  recent.insert(recent.begin(), address);
  if (recent.size() > MaxRecentHosts) recent.resize(MaxRecentHosts);
}

KeyBindings defaultKeyBindings() {
  return bindingsNamed({{
      {"Left", "Keypad 4"},
      {"Right", "Keypad 6"},
      {"Up", "Keypad 8"},
      {"Down", "Keypad 2"},
      {"Z", "Space"},
      {"X", "Return"},
      {"Escape", ""},
  }});
}

KeyBindings defaultLeftKeyBindings() {
  return bindingsNamed({{
      {"A", ""},
      {"D", ""},
      {"W", ""},
      {"S", ""},
      {"G", ""},
      {"H", ""},
      {"Tab", ""},
  }});
}

SettingsFile SettingsFile::parse(std::string_view text, std::vector<std::string>& warnings) {
  SettingsFile file;
  // Source of the fallback values, kept apart from file.settings_, which changes as lines are
  // read.
  const Settings defaults;
  // Only the last line of each setting counts, and so only its warning.
  std::map<size_t, std::string> pending;  // line number -> warning
  // Line of the pending warning for each setting; 0 means none, which works because line numbers
  // start at 1.
  std::array<size_t, SpecCount> warnedAt{};
  size_t lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Text ending in a line feed yields no extra empty line, so rewriting does not add one each
    // time.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Every CR before the LF goes: stripping only one would lose one more on
    // each rewrite of a line that ends in several.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Stored before any test, so blank, unknown and bad lines all reach render.
    file.lines_.emplace_back(line);
    ++lineNumber;

    Entry entry;
    if (!splitEntry(line, entry)) continue;
    const int index = findSpec(entry.name);
    if (index < 0) continue;
    const Spec& spec = Specs[index];
    if (warnedAt[index] != 0) pending.erase(warnedAt[index]);
    warnedAt[index] = 0;
    if (spec.kind == Kind::Hosts) {
      // A bad entry alone is dropped; the good ones around it stay.
      std::vector<std::string_view> bad;
      file.settings_.netRecent = hostEntries(entry.value, &bad);
      if (bad.empty()) continue;
      std::string warning = "line " + std::to_string(lineNumber) + ": " + spec.name;
      for (std::string_view b : bad) warning += " \"" + shown(b) + "\"";
      // Formatted after the assignment above, so the warning quotes the hosts that were really
      // kept.
      const std::string kept = formatValue(spec, file.settings_);
      pending[lineNumber] = warning + (bad.size() == 1 ? " is not " : " are not ") + expected(spec) +
                            "; using " + (kept.empty() ? std::string("none") : kept);
      warnedAt[index] = lineNumber;
      continue;
    }
    if (applyValue(spec, entry.value, file.settings_)) continue;
    // A bad value brings back the default even after a good line before it.
    resetValue(spec, defaults, file.settings_);
    pending[lineNumber] = "line " + std::to_string(lineNumber) + ": " + spec.name + " = \"" +
                          shown(entry.value) + "\" is not " + expected(spec) + "; using " +
                          formatValue(spec, defaults);
    warnedAt[index] = lineNumber;
  }
  // The map is ordered by line number, so the warnings come out in file order, whichever settings
  // they concern.
  for (auto& [line, warning] : pending) warnings.push_back(std::move(warning));
  return file;
}

// A known line is rebuilt in a fixed form: "Music_Volume=7 #quiet" with the volume at 3 becomes
// "music_volume = 3 #quiet". Each line written ends in a line feed, even if the last one read had
// none.
std::string SettingsFile::render(const Settings& settings) const {
  std::string text;
  const auto entryLine = [&](const Spec& spec) {
    return std::string(spec.name) + " = " + formatValue(spec, settings);
  };
  std::array<bool, SpecCount> written{};
  for (const std::string& line : lines_) {
    Entry entry;
    const int index = splitEntry(line, entry) ? findSpec(entry.name) : -1;
    if (index < 0) {
      text += line;
      text += '\n';
      continue;
    }
    // A setting named on several lines has each of them rewritten with the same value, so it does
    // not matter that the last one counts when the file is read again.
    written[index] = true;
    text += entryLine(Specs[index]);
    if (!entry.comment.empty()) {
      text += ' ';
      text += entry.comment;
    }
    text += '\n';
  }
  // An empty file counts as fresh just like a missing one. Settings added to a file that has lines
  // get no explaining comment.
  const bool fresh = lines_.empty();
  if (fresh) {
    for (const char* line : TemplateHeader) text += std::string(line) + "\n";
  }
  for (int i = 0; i < SpecCount; ++i) {
    if (written[i]) continue;
    if (fresh && Specs[i].comment[0] != '\0') text += "\n# " + std::string(Specs[i].comment) + "\n";
    text += entryLine(Specs[i]) + "\n";
  }
  return text;
}

SettingsFile loadSettingsFile(const std::string& path, std::vector<std::string>& warnings) {
  // Saves write beside the file a link names, so their leftovers are there.
  // Without a lock between copies of the game, only temporaries too old to
  // be a save still running are ours to clear.
  const std::string target = platform::linkTarget(path);
  platform::removeStaleTemporaries(target, StaleTemporarySeconds);
  // One byte past the bound tells a file that is longer from one that is
  // exactly the bound.
  std::vector<uint8_t> bytes;
  if (platform::readFile(path, bytes, MaxSettingsFileBytes + 1, platform::Overlong::KeepPrefix) !=
      platform::ReadResult::Ok) {
    // Holds the defaults and no lines. For a missing file readWhole_ stays true, so the first save
    // goes through and render makes the template.
    SettingsFile unread;
    // A link to a file not made yet is like no file: the first save makes it.
    if (platform::pathExists(target)) {
      warnings.push_back("cannot read " + path + "; using defaults");
      // Blocks saving, since the defaults would otherwise replace a file whose contents were never
      // seen.
      unread.readWhole_ = false;
    }
    return unread;
  }
  // A file of exactly 65536 bytes is whole; the extra byte requested above arrives only when there
  // is more.
  const bool truncated = bytes.size() > MaxSettingsFileBytes;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()),
                        std::min(bytes.size(), MaxSettingsFileBytes));
  if (truncated) {
    warnings.push_back(path + " is larger than 64 KiB; reading only its start and never " +
                       "rewriting it");
    // The cut may fall inside a line, which would then read as a bad value.
    const size_t lastLineEnd = text.rfind('\n');
    text = text.substr(0, lastLineEnd == std::string_view::npos ? 0 : lastLineEnd + 1);
  }
  std::vector<std::string> lineWarnings;
  SettingsFile file = SettingsFile::parse(text, lineWarnings);
  file.readWhole_ = !truncated;
  // Adds the path, as parse knows only line numbers.
  for (std::string& w : lineWarnings) warnings.push_back(path + " " + w);
  return file;
}

bool saveSettingsFile(const std::string& path, const SettingsFile& file, const Settings& settings,
                      platform::FileWriter& writer, std::string* why) {
  // Returns false itself, so each failing step can report its reason and leave in one statement.
  const auto failed = [&](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
  };
  // Tested before anything touches the disk, so a refused save does not even create a folder.
  if (!file.readWhole()) {
    return failed(path + " was not read whole; left as it is, so these settings are not kept");
  }
  // The rename replaces the file itself, not a link to it: a settings file
  // kept elsewhere (a dotfiles folder) stays where it is and stays linked.
  const std::string target = platform::linkTarget(path);
  // The folder is that of the link's target, because the file is replaced there; it has to exist
  // before the replacement is written.
  if (!writer.createFolders(platform::folderOf(target))) {
    return failed("cannot write settings file " + path);
  }
  const std::string text = file.render(settings);
  if (!writer.replaceFile(target, reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
    return failed("cannot write settings file " + path);
  }
  return true;
}

}  // namespace pelundario
