// The rows of the options screen, one table entry each: the group whose
// page it stands on, its label, what it does (the help line), its value's
// text and how Left, Right and Z change it. The screen's pages, layout and
// key hints follow from this table alone, so a new setting is one entry
// here (and its OptionId); a new group is a new group name on its rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/catalog.h"
#include "app/settings.h"

namespace pelundario {

class OptionsHost;

// Names each row for the code and the tests that look one up; the table's
// order, not this one, is the order on screen.
enum class OptionId : uint8_t {
  WindowScale,
  Fullscreen,
  MusicVolume,
  EffectsVolume,
  BackgroundMute,
  KeyLeft,
  KeyRight,
  KeyUp,
  KeyDown,
  KeyTurnCounterClockwise,
  KeyTurnClockwise,
  KeyPause,
  LeftKeyLeft,
  LeftKeyRight,
  LeftKeyUp,
  LeftKeyDown,
  LeftKeyTurnCounterClockwise,
  LeftKeyTurnClockwise,
  LeftKeyPause,
  Gamepad,
  PlayerName,
  StartLevel,
  Language,
  NetPort,
  NetInputDelay,
  Reset,
  Back,
  Quit,
};

enum class OptionKind : uint8_t {
  Value,    // Left and Right step the value
  Switch,   // Left, Right and Z flip it
  Keys,     // Left and Right choose one of an action's keys; Z waits for the key to bind
  Show,     // shows a value that nothing here changes
  Command,  // Z does it
};

enum class OptionCommand : uint8_t { None, Reset, Back, Quit, EditName };

struct OptionRow {
  OptionId id;
  const char* group;  // the page's name; one group's rows stand together
  const char* label;
  const char* help;  // what the row does, while it is selected
  OptionKind kind;
  // Value, Switch and Show rows: the value as shown.
  std::string (*value)(OptionsHost& host) = nullptr;
  // Value and Switch rows: the settings after one step (-1 Left, +1 Right
  // and Z); a step past the end leaves them as they were.
  void (*step)(Settings& settings, int step) = nullptr;
  // Keys rows: whose keys, and of which action.
  KeyBindings Settings::*keys = &Settings::keys;
  Action action = Action::Count;
  OptionCommand command = OptionCommand::None;
};

int optionRowCount();
const OptionRow& optionRow(int index);
// The table's index of a row; -1 when no row has that id.
int optionIndex(OptionId id);

// A key as a key cap names it, short enough for two in a value column and
// for the play screen's panel: "KP4", "SPACE", "ESC", an arrow glyph.
std::string keyCapName(KeyCode key);

// The language row's choices in order: the system's (""), English, then the
// catalogs the build makes (po/LINGUAS), and the name each shows.
const std::vector<std::string>& languageChoices();
std::string languageShown(const std::string& code, OptionsHost& host);

}  // namespace pelundario
