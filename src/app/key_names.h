// The keys a player can bind to the game's actions, by the readable names
// the settings file uses ("Left", "Keypad 4", "Z", "Space", "Return").
#pragma once

#include <cstdint>
#include <string_view>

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

}  // namespace pelundario
