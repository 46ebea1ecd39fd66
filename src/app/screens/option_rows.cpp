/*
 * Describes each option as a constant table entry whose small functions read or change one
 * setting. The functions that give a value's text take the host and read its current settings, pad
 * or catalog, while the step functions get only a Settings object to edit, so applying and saving
 * stay with the caller. Rows are reached by index, or by id through a scan. The language row's
 * step walks the list that languageChoices() builds once, and keyCapName() turns a key's name into
 * a short cap through its own table before it falls back on general rules.
 */
#include "app/screens/option_rows.h"

#include <algorithm>
#include <iterator>

#include "app/screens/options_screen.h"
#include "gfx/font_text.h"
#include "gfx/letters.h"
#include "ranking/ranking_names.h"

namespace pelundario {

namespace {

std::string onOff(OptionsHost& host, bool on) {
  return host.catalog().tr(on ? "ON" : "OFF");
}

// Pad names come from the device: the letters have printable ASCII only.
std::string printable(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The casts matter where char is signed: a byte above 127 would otherwise be negative there.
    // Space (32) and '~' (126) are the first and last characters kept.
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return text;
}

// Shared by both volume rows. A step past either end gives the same number again: 0 with step -1
// is clamped from -1 to 0, which the screen then sees as no change.
void stepVolume(int& volume, int step) {
  volume = std::clamp(volume + step, 0, MaxVolume);
}

// clang-format off
const OptionRow Rows[] = {
    {OptionId::WindowScale, trNoop("DISPLAY"), trNoop("WINDOW SCALE"), trNoop("THE WINDOW'S SIZE, TIMES 640 X 360"),
     OptionKind::Value,
     [](OptionsHost& h) {
       const int scale = h.settings().windowScale;
       // 0 stands for the automatic size and is shown as a word; 2 is shown as "2X". The step
       // function's lower bound is 0 too, so Left from 1X reaches AUTO.
       return scale == 0 ? std::string(h.catalog().tr("AUTO")) : std::to_string(scale) + "X";
     },
     [](Settings& s, int step) { s.windowScale = std::clamp(s.windowScale + step, 0, MaxWindowScale); }},
    {OptionId::Fullscreen, trNoop("DISPLAY"), trNoop("FULLSCREEN"), trNoop("THE WHOLE SCREEN, OR A WINDOW (F11)"),
     OptionKind::Switch, [](OptionsHost& h) { return onOff(h, h.settings().fullscreen); },
     [](Settings& s, int) { s.fullscreen = !s.fullscreen; }},

    {OptionId::MusicVolume, trNoop("SOUND"), trNoop("MUSIC VOLUME"), trNoop("HOW LOUD THE SONGS PLAY, 0 TO 10"),
     OptionKind::Value, [](OptionsHost& h) { return std::to_string(h.settings().musicVolume); },
     [](Settings& s, int step) { stepVolume(s.musicVolume, step); }},
    {OptionId::EffectsVolume, trNoop("SOUND"), trNoop("EFFECTS VOLUME"), trNoop("HOW LOUD THE MOVES AND EATING SOUND"),
     OptionKind::Value, [](OptionsHost& h) { return std::to_string(h.settings().effectsVolume); },
     [](Settings& s, int step) { stepVolume(s.effectsVolume, step); }},
    {OptionId::BackgroundMute, trNoop("SOUND"), trNoop("BACKGROUND MUTE"), trNoop("SILENT WHILE ANOTHER WINDOW IS IN USE"),
     OptionKind::Switch, [](OptionsHost& h) { return onOff(h, h.settings().muteInBackground); },
     [](Settings& s, int) { s.muteInBackground = !s.muteInBackground; }},

    {OptionId::KeyLeft, trNoop("KEYS"), trNoop("LEFT"), trNoop("MOVES THE PAIR LEFT"), OptionKind::Keys, nullptr, nullptr,
     &Settings::keys, Action::Left},
    {OptionId::KeyRight, trNoop("KEYS"), trNoop("RIGHT"), trNoop("MOVES THE PAIR RIGHT"), OptionKind::Keys, nullptr, nullptr,
     &Settings::keys, Action::Right},
    {OptionId::KeyUp, trNoop("KEYS"), trNoop("UP"), trNoop("MOVES UP IN THE MENUS"), OptionKind::Keys, nullptr, nullptr,
     &Settings::keys, Action::Up},
    {OptionId::KeyDown, trNoop("KEYS"), trNoop("DOWN"), trNoop("DROPS THE PAIR FASTER"), OptionKind::Keys, nullptr, nullptr,
     &Settings::keys, Action::Down},
    {OptionId::KeyTurnCounterClockwise, trNoop("KEYS"), trNoop("TURN LEFT"), trNoop("TURNS THE PAIR; CHOOSES IN MENUS"),
     OptionKind::Keys, nullptr, nullptr, &Settings::keys, Action::TurnCounterClockwise},
    {OptionId::KeyTurnClockwise, trNoop("KEYS"), trNoop("TURN RIGHT"), trNoop("TURNS THE PAIR THE OTHER WAY"),
     OptionKind::Keys, nullptr, nullptr, &Settings::keys, Action::TurnClockwise},
    {OptionId::KeyPause, trNoop("KEYS"), trNoop("PAUSE"), trNoop("PAUSES AND RESUMES A GAME"), OptionKind::Keys, nullptr,
     nullptr, &Settings::keys, Action::Pause},

    // The left player's keys in versus; the right player's are the KEYS page's.
    {OptionId::LeftKeyLeft, trNoop("VERSUS"), trNoop("LEFT"), trNoop("VERSUS, LEFT PLAYER: MOVES LEFT"),
     OptionKind::Keys, nullptr, nullptr, &Settings::leftKeys, Action::Left},
    {OptionId::LeftKeyRight, trNoop("VERSUS"), trNoop("RIGHT"), trNoop("VERSUS, LEFT PLAYER: MOVES RIGHT"),
     OptionKind::Keys, nullptr, nullptr, &Settings::leftKeys, Action::Right},
    {OptionId::LeftKeyUp, trNoop("VERSUS"), trNoop("UP"), trNoop("VERSUS, LEFT PLAYER: UP IN THE MENUS"),
     OptionKind::Keys, nullptr, nullptr, &Settings::leftKeys, Action::Up},
    {OptionId::LeftKeyDown, trNoop("VERSUS"), trNoop("DOWN"), trNoop("VERSUS, LEFT PLAYER: DROPS FASTER"),
     OptionKind::Keys, nullptr, nullptr, &Settings::leftKeys, Action::Down},
    {OptionId::LeftKeyTurnCounterClockwise, trNoop("VERSUS"), trNoop("TURN LEFT"),
     trNoop("VERSUS, LEFT PLAYER: TURNS; CHOOSES"), OptionKind::Keys, nullptr, nullptr,
     &Settings::leftKeys, Action::TurnCounterClockwise},
    {OptionId::LeftKeyTurnClockwise, trNoop("VERSUS"), trNoop("TURN RIGHT"),
     trNoop("VERSUS, LEFT PLAYER: TURNS THE OTHER WAY"), OptionKind::Keys, nullptr, nullptr,
     &Settings::leftKeys, Action::TurnClockwise},
    {OptionId::LeftKeyPause, trNoop("VERSUS"), trNoop("PAUSE"), trNoop("VERSUS, LEFT PLAYER: PAUSES BOTH"),
     OptionKind::Keys, nullptr, nullptr, &Settings::leftKeys, Action::Pause},

    {OptionId::Gamepad, trNoop("PAD"), trNoop("GAMEPAD"), trNoop("THE PAD IN USE; PLUG ONE IN TO PLAY"),
     OptionKind::Show,
     [](OptionsHost& h) {
       const std::string name = h.padName();
       // Only the device's own name goes through printable(); the word for no pad comes from the
       // catalog and is used as it is.
       return name.empty() ? std::string(h.catalog().tr("NONE")) : printable(name);
     }},

    {OptionId::PlayerName, trNoop("PLAYER"), trNoop("PLAYER NAME"), trNoop("THE NAME KEPT BESIDE YOUR RESULTS"),
     OptionKind::Command, [](OptionsHost& h) { return fontText(h.playerName()); }, nullptr,
     &Settings::keys, Action::Count, OptionCommand::EditName},
    {OptionId::StartLevel, trNoop("PLAYER"), trNoop("START LEVEL"), trNoop("WHERE AN ENDLESS GAME STARTS, 1 TO 6"),
     OptionKind::Value, [](OptionsHost& h) { return std::to_string(h.settings().startLevel); },
     [](Settings& s, int step) { s.startLevel = std::clamp(s.startLevel + step, 1, MaxStartLevel); }},
    {OptionId::Language, trNoop("PLAYER"), trNoop("LANGUAGE"), trNoop("THE GAME'S WORDS; SYSTEM: AS THE COMPUTER"),
     OptionKind::Value,
     [](OptionsHost& h) { return languageShown(h.settings().language, h); },
     [](Settings& s, int step) {
       const std::vector<std::string>& choices = languageChoices();
       const auto at = std::find(choices.begin(), choices.end(), s.language);
       // A code that is not in the list, as when the settings name a catalog this build lacks,
       // counts as index 0. Right then moves to index 1 and Left selects index 0.
       const int index = at == choices.end() ? 0 : static_cast<int>(at - choices.begin());
       // The clamp needs a list with at least one entry, which languageChoices() ensures with its
       // two fixed ones. There is no wrap: Right on the last language stays there.
       s.language = choices[std::clamp(index + step, 0, static_cast<int>(choices.size()) - 1)];
     }},

    {OptionId::NetPort, trNoop("ONLINE"), trNoop("PORT"), trNoop("THE UDP PORT AN ONLINE MATCH IS HOSTED ON"),
     OptionKind::Value, [](OptionsHost& h) { return std::to_string(h.settings().netPort); },
     [](Settings& s, int step) { s.netPort = std::clamp(s.netPort + step, 1, 65535); }},
    {OptionId::NetInputDelay, trNoop("ONLINE"), trNoop("INPUT DELAY"), trNoop("FRAMES YOUR MOVES WAIT ONLINE, 0 TO 4"),
     OptionKind::Value, [](OptionsHost& h) { return std::to_string(h.settings().netInputDelay); },
     [](Settings& s, int step) { s.netInputDelay = std::clamp(s.netInputDelay + step, 0, MaxNetInputDelay); }},

    {OptionId::Reset, trNoop("GAME"), trNoop("RESET DEFAULTS"), trNoop("EVERY SETTING BACK AS IT FIRST WAS"),
     OptionKind::Command, nullptr, nullptr, &Settings::keys, Action::Count, OptionCommand::Reset},
    {OptionId::Back, trNoop("GAME"), trNoop("BACK"), trNoop("KEEPS THE SETTINGS, BACK TO THE TITLE"), OptionKind::Command,
     nullptr, nullptr, &Settings::keys, Action::Count, OptionCommand::Back},
    {OptionId::Quit, trNoop("GAME"), trNoop("QUIT GAME"), trNoop("KEEPS THE SETTINGS AND CLOSES THE GAME"),
     OptionKind::Command, nullptr, nullptr, &Settings::keys, Action::Count, OptionCommand::Quit},
};
// clang-format on

// Short forms of the names that do not fit a key cap as they stand.
struct CapName {
  // Matched against the whole of a key's name, capitals included, so an entry works only if it is
  // spelled just as keyName() gives it.
  std::string_view name;
  const char* cap;
};
// The one-byte escapes are codes of arrow glyphs in the game's letters, so an arrow takes one
// letter's width in a value. Keypad digits need no entry, as keyCapName() shortens them by rule.
constexpr CapName CapNames[] = {
    {"Left", "\x03"},
    {"Right", "\x04"},
    {"Up", "\x01"},
    {"Down", "\x02"},
    {"Keypad Enter", "KPENT"},
    {"Keypad Plus", "KP+"},
    {"Keypad Minus", "KP-"},
    {"Keypad Period", "KP."},
    {"Return", "RETURN"},
    {"Escape", "ESC"},
    {"Backspace", "BKSP"},
    {"Insert", "INS"},
    {"Delete", "DEL"},
    {"Page Up", "PGUP"},
    {"Page Down", "PGDN"},
    {"Left Shift", "LSHIFT"},
    {"Right Shift", "RSHIFT"},
    {"Left Ctrl", "LCTRL"},
    {"Right Ctrl", "RCTRL"},
    {"Left Alt", "LALT"},
    {"Right Alt", "RALT"},
    {"Comma", ","},
    {"Period", "."},
    {"Slash", "/"},
    {"Semicolon", ";"},
    {"Minus", "-"},
    {"Equals", "="},
};
// The table above writes the arrows as raw bytes. This stops the build if the up or left glyph
// moves away from 1 or 3, instead of letting a cap show another letter.
static_assert(ArrowUpGlyph == '\x01' && ArrowLeftGlyph == '\x03');

}  // namespace

// Counted from the table itself, so the screen's loops and its wrap-around follow when a row is
// added or removed.
int optionRowCount() {
  return static_cast<int>(std::size(Rows));
}

// The index is not checked: it must lie from 0 to optionRowCount() - 1. The reference stays good
// for the whole run, because the table is static.
const OptionRow& optionRow(int index) {
  return Rows[index];
}

// A scan from the top, so the table may be reordered without touching the enum. Test the result
// for -1 before handing it to optionRow().
int optionIndex(OptionId id) {
  for (int i = 0; i < optionRowCount(); ++i) {
    if (Rows[i].id == id) return i;
  }
  return -1;
}

// The list is built on the first call and kept, so callers may hold the reference and compare
// iterators taken from separate calls.
const std::vector<std::string>& languageChoices() {
  static const std::vector<std::string> choices = [] {
    // These two come before any built catalog, so the list is never empty, even when the build
    // names no languages.
    std::vector<std::string> list{"", "en"};
    std::string_view built = PELUNDARIO_LANGUAGES;  // "de,es,..." from po/LINGUAS
    while (!built.empty()) {
      // Without a further comma find() gives npos, and min() turns that into the rest's length.
      // "de,es" yields "de" with comma at 2, leaves "es", then yields "es" with comma at 2 again.
      const size_t comma = std::min(built.find(','), built.size());
      // Leaves out empty items, such as a doubled or leading comma would make.
      if (comma > 0) list.emplace_back(built.substr(0, comma));
      // Drops the item and its comma. After the last item there is no comma, so for "es" the count
      // 3 is cut to 2: remove_prefix() past the end is undefined.
      built.remove_prefix(std::min(comma + 1, built.size()));
    }
    return list;
  }();
  return choices;
}

// The empty code has no language name to ask for, so it gets a translated word; other codes are
// left to the host.
std::string languageShown(const std::string& code, OptionsHost& host) {
  if (code.empty()) return host.catalog().tr("SYSTEM");
  return host.languageName(code);
}

// The table is tried first, because some keypad keys need more than the general rule: "Keypad
// Enter" becomes "KPENT" there, where the rule would give "KPEnter".
std::string keyCapName(KeyCode key) {
  const std::string_view name = keyName(key);
  for (const CapName& c : CapNames) {
    if (c.name == name) return c.cap;
  }
  // rfind() from position 0 tests only the start of the name. The prefix is 7 characters long, so
  // "Keypad 4" leaves "4" and becomes "KP4".
  if (name.rfind("Keypad ", 0) == 0) return "KP" + std::string(name.substr(7));
  // Names with no short form are put in capitals whole, so "Space" becomes "SPACE".
  return printable(std::string(name));
}

}  // namespace pelundario
