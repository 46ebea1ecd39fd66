/*
 * Holds the table behind the options screen and the short key texts that the hints and rows show.
 * A row with a value carries one function that turns the current setting into text and, unless it
 * is only shown, one that changes Settings by a step; a key row instead names the bindings and the
 * action it edits. A row's place in the table is its index, so reordering rows renumbers them.
 * Callers that need a particular row look it up by id through optionIndex.
 */
#include "app/option_rows.h"

#include <algorithm>
#include <iterator>

#include "app/options_screen.h"
#include "gfx/letters.h"

namespace pelundario {

namespace {

std::string onOff(bool on) {
  return on ? "ON" : "OFF";
}

// Pad names come from the device: the letters have printable ASCII only.
std::string printable(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return text;
}

void stepVolume(int& volume, int step) {
  // Steps stop at the ends and do not wrap: from 0, a step of -1 stays at 0.
  volume = std::clamp(volume + step, 0, MaxVolume);
}

// clang-format off
const OptionRow Rows[] = {
    {OptionId::WindowScale, "DISPLAY", "WINDOW SCALE", "THE WINDOW'S SIZE, TIMES 640 X 360",
     OptionKind::Value,
     [](OptionsHost& h) {
       // 0 is the automatic size and has its own word; 2 shows as "2X".
       const int scale = h.settings().windowScale;
       return scale == 0 ? std::string("AUTO") : std::to_string(scale) + "X";
     },
     [](Settings& s, int step) { s.windowScale = std::clamp(s.windowScale + step, 0, MaxWindowScale); }},
    {OptionId::Fullscreen, "DISPLAY", "FULLSCREEN", "THE WHOLE SCREEN, OR A WINDOW (F11)",
     OptionKind::Switch, [](OptionsHost& h) { return onOff(h.settings().fullscreen); },
     [](Settings& s, int) { s.fullscreen = !s.fullscreen; }},

    {OptionId::MusicVolume, "SOUND", "MUSIC VOLUME", "HOW LOUD THE SONGS PLAY, 0 TO 10",
     OptionKind::Value, [](OptionsHost& h) { return std::to_string(h.settings().musicVolume); },
     [](Settings& s, int step) { stepVolume(s.musicVolume, step); }},
    {OptionId::EffectsVolume, "SOUND", "EFFECTS VOLUME", "HOW LOUD THE MOVES AND EATING SOUND",
     OptionKind::Value, [](OptionsHost& h) { return std::to_string(h.settings().effectsVolume); },
     [](Settings& s, int step) { stepVolume(s.effectsVolume, step); }},
    {OptionId::BackgroundMute, "SOUND", "BACKGROUND MUTE", "SILENT WHILE ANOTHER WINDOW IS IN USE",
     OptionKind::Switch, [](OptionsHost& h) { return onOff(h.settings().muteInBackground); },
     [](Settings& s, int) { s.muteInBackground = !s.muteInBackground; }},

    {OptionId::KeyLeft, "KEYS", "LEFT", "MOVES THE PAIR LEFT", OptionKind::Keys, nullptr, nullptr,
     &Settings::keys, Action::Left},
    {OptionId::KeyRight, "KEYS", "RIGHT", "MOVES THE PAIR RIGHT", OptionKind::Keys, nullptr, nullptr,
     &Settings::keys, Action::Right},
    {OptionId::KeyUp, "KEYS", "UP", "MOVES UP IN THE MENUS", OptionKind::Keys, nullptr, nullptr,
     &Settings::keys, Action::Up},
    {OptionId::KeyDown, "KEYS", "DOWN", "DROPS THE PAIR FASTER", OptionKind::Keys, nullptr, nullptr,
     &Settings::keys, Action::Down},
    {OptionId::KeyTurnCounterClockwise, "KEYS", "TURN LEFT", "TURNS THE PAIR; CHOOSES IN MENUS",
     OptionKind::Keys, nullptr, nullptr, &Settings::keys, Action::TurnCounterClockwise},
    {OptionId::KeyTurnClockwise, "KEYS", "TURN RIGHT", "TURNS THE PAIR THE OTHER WAY",
     OptionKind::Keys, nullptr, nullptr, &Settings::keys, Action::TurnClockwise},
    {OptionId::KeyPause, "KEYS", "PAUSE", "PAUSES AND RESUMES A GAME", OptionKind::Keys, nullptr,
     nullptr, &Settings::keys, Action::Pause},

    {OptionId::Gamepad, "PAD", "GAMEPAD", "THE PAD IN USE; PLUG ONE IN TO PLAY",
     OptionKind::Show,
     [](OptionsHost& h) {
       // Asked of the host at each call, as the pad is not a setting. The row has no function to
       // change it.
       const std::string name = h.padName();
       return name.empty() ? std::string("NONE") : printable(name);
     }},

    {OptionId::Reset, "GAME", "RESET DEFAULTS", "EVERY SETTING BACK AS IT FIRST WAS",
     OptionKind::Command, nullptr, nullptr, &Settings::keys, Action::Count, OptionCommand::Reset},
    {OptionId::Back, "GAME", "BACK", "KEEPS THE SETTINGS, BACK TO THE TITLE", OptionKind::Command,
     nullptr, nullptr, &Settings::keys, Action::Count, OptionCommand::Back},
    {OptionId::Quit, "GAME", "QUIT GAME", "KEEPS THE SETTINGS AND CLOSES THE GAME",
     OptionKind::Command, nullptr, nullptr, &Settings::keys, Action::Count, OptionCommand::Quit},
};
// clang-format on

// Short forms of the names that do not fit a key cap as they stand.
struct CapName {
  // Must be spelled exactly as keyName returns it, since keyCapName compares case and spaces too.
  // A name that does not match falls through to the general rules there.
  std::string_view name;
  const char* cap;
};
// The codes 1 to 4 are the arrow glyphs. They are returned straight from this table, because
// printable would turn them into '?'.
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
// The table writes the glyphs as plain numbers, so renumbering either of these two in the letters
// stops the build here.
static_assert(ArrowUpGlyph == '\x01' && ArrowLeftGlyph == '\x03');

}  // namespace

int optionRowCount() {
  return static_cast<int>(std::size(Rows));
}

const OptionRow& optionRow(int index) {
  // The index is not checked: it must be from 0 to optionRowCount() - 1, so a -1 from optionIndex
  // has to be caught before.
  return Rows[index];
}

int optionIndex(OptionId id) {
  for (int i = 0; i < optionRowCount(); ++i) {
    if (Rows[i].id == id) return i;
  }
  // No row has this id.
  return -1;
}

std::string keyCapName(KeyCode key) {
  const std::string_view name = keyName(key);
  for (const CapName& c : CapNames) {
    // The table goes first, so "Keypad Enter" becomes "KPENT" before the keypad rule below can see
    // it.
    if (c.name == name) return c.cap;
  }
  // "Keypad " is seven characters long, so "Keypad 4" leaves "4" and gives "KP4".
  if (name.rfind("Keypad ", 0) == 0) return "KP" + std::string(name.substr(7));
  // The rest stand as they are in capitals: "Space" gives "SPACE". NoKey has an empty name and so
  // an empty cap.
  return printable(std::string(name));
}

}  // namespace pelundario
