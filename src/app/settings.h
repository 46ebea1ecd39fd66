// What the player sets and the game remembers between runs: window scale,
// fullscreen, volumes, mutes, the keys of each action, the player's name,
// the start level, the language and the online match's port and input
// delay, kept in
// settings.ini as "key = value" lines. Reading never fails: a missing file
// gives the defaults, a bad value its own default with a warning, and a
// rewrite keeps every line it does not know, comments included.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_names.h"
#include "net/net_protocol.h"
#include "platform/platform.h"
#include "ranking/ranking_names.h"

namespace pelundario {

// The actions a key can be bound to, in the order of the file.
enum class Action : uint8_t {
  Left,
  Right,
  Up,
  Down,
  TurnCounterClockwise,  // also chooses in the menus
  TurnClockwise,
  Pause,
  Count
};
constexpr int ActionCount = static_cast<int>(Action::Count);
constexpr int KeysPerAction = 2;

// Each action's keys; the second may be NoKey, the first never is.
using KeyBindings = std::array<std::array<KeyCode, KeysPerAction>, ActionCount>;
// Exactly the keys the game has always read; in versus, the right player's.
KeyBindings defaultKeyBindings();
// The left player's keys in versus, on the left half of the keyboard: A / D
// move, W up, S drop, G and H turn, Tab pauses.
KeyBindings defaultLeftKeyBindings();

constexpr int MaxWindowScale = 16;  // times 640 x 360
constexpr int MaxVolume = 10;
constexpr int MaxNetInputDelay = 4;  // frames
constexpr size_t MaxRecentHosts = 5;

struct Settings {
  int windowScale = 0;  // 0: the largest that fits the screen
  bool fullscreen = false;
  int musicVolume = MaxVolume;    // 0 .. MaxVolume
  int effectsVolume = MaxVolume;  // 0 .. MaxVolume
  bool muteInBackground = true;
  bool mute = false;
  KeyBindings keys = defaultKeyBindings();
  KeyBindings leftKeys = defaultLeftKeyBindings();  // versus only
  // Empty: the login's name where there is one (a windowed run), else none.
  std::string playerName;
  int startLevel = 1;  // of an endless game, 1 .. MaxStartLevel
  int computerLevel = 3;  // the versus setup's computer opponent, 1 .. 5
  // A catalog's language ("de", "pt_BR"); empty: follow the locale.
  std::string language;
  // The UDP port a hosted online match listens on, and a join goes to when
  // it names none.
  int netPort = DefaultNetPort;  // 1 .. 65535
  // Frames an online match holds this side's own input before using it.
  int netInputDelay = 2;  // 0 .. MaxNetInputDelay
  // The hosts last joined, newest first, each "host" or "host:port" (at
  // most MaxRecentHosts, each a valid address, none twice).
  std::vector<std::string> netRecent;

  bool operator==(const Settings&) const = default;
};

// "de", "pt_BR" (two or three small letters, maybe a country), or empty.
// Anything else could name a path when the catalog is looked up.
bool validLanguageCode(std::string_view code);

// A join reached address: it goes first among the recent hosts (newest
// first), the same address further down goes, and so does the oldest past
// MaxRecentHosts. An invalid address changes nothing.
void rememberHost(std::vector<std::string>& recent, const std::string& address);

// Only this much of a settings file is read; no real one comes near it.
constexpr size_t MaxSettingsFileBytes = 64 * 1024;  // bytes

// A settings file as read: its settings and all its lines.
class SettingsFile {
 public:
  // Reads text; adds one line to warnings for each setting whose value is
  // bad (the last one in the file counts), which then keeps its default.
  static SettingsFile parse(std::string_view text, std::vector<std::string>& warnings);

  // The file's text with these settings: every line of the file as it was
  // except the values of known settings; settings the file lacked are added
  // at the end. A file with no lines becomes a commented template.
  std::string render(const Settings& settings) const;

  const Settings& settings() const { return settings_; }
  // False for a file that was there but not read whole (past the bound, or
  // unreadable): a rewrite would lose what was not read, so it gets none.
  bool readWhole() const { return readWhole_; }

 private:
  friend SettingsFile loadSettingsFile(const std::string& path,
                                       std::vector<std::string>& warnings);
  std::vector<std::string> lines_;  // without line ends
  Settings settings_;
  bool readWhole_ = true;
};

// Reads path (at most MaxSettingsFileBytes). A missing file is no warning;
// one that cannot be read, or is too large, is one. Also clears away the
// temporaries that saves cut short by a kill left beside it.
SettingsFile loadSettingsFile(const std::string& path, std::vector<std::string>& warnings);

// Writes file's text with settings to path atomically, making its folder
// first if need be; a link at path is written through to the file it names,
// as editors do. A file that was not read whole is left as it is. False
// when nothing was written, with why set (when given) to a line that says
// why.
bool saveSettingsFile(const std::string& path, const SettingsFile& file, const Settings& settings,
                      platform::FileWriter& writer, std::string* why = nullptr);

}  // namespace pelundario
