// The keys a player can bind to the game's actions, by the readable names
// the settings file uses ("Left", "Keypad 4", "Z", "Space", "Return").
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace pelundario {

// A bindable key: its place in the name table plus one; NoKey is none.
using KeyCode = uint8_t;
constexpr KeyCode NoKey = 0;

// The name of a key as written to the file; empty for NoKey or a code that
// names no key.
std::string_view keyName(KeyCode key);
// The key of a name, ignoring case and spaces ("keypad4" is "Keypad 4");
// NoKey when nothing is called so.
KeyCode keyFromName(std::string_view name);
// How many keys have names (codes 1 .. keyNameCount()).
int keyNameCount();

// A code is the platform's key of the same place in the table, plus one.
constexpr platform::Key platformKey(KeyCode key) {
  return key == NoKey || key > platform::BindableKeyCount ? platform::Key::Count
                                                          : static_cast<platform::Key>(key - 1);
}
// NoKey for a key that cannot be bound (F1).
constexpr KeyCode keyCodeOf(platform::Key key) {
  const int index = static_cast<int>(key);
  return index < platform::BindableKeyCount ? static_cast<KeyCode>(index + 1) : NoKey;
}

}  // namespace pelundario
