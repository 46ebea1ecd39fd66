#include "platform/web/web_keys.h"

#include <cstring>
#include <iterator>

namespace pelundario::platform {

namespace {

struct KeyName {
  const char* name;
  Key key;
};

// By place: the keypad, whose meaning changes with Num Lock while the key
// does not, and the modifier keys, whose meaning does not tell left from right.
constexpr KeyName KeysByPlace[] = {
    {"Numpad0", Key::Keypad0},
    {"Numpad1", Key::Keypad1},
    {"Numpad2", Key::Keypad2},
    {"Numpad3", Key::Keypad3},
    {"Numpad4", Key::Keypad4},
    {"Numpad5", Key::Keypad5},
    {"Numpad6", Key::Keypad6},
    {"Numpad7", Key::Keypad7},
    {"Numpad8", Key::Keypad8},
    {"Numpad9", Key::Keypad9},
    {"NumpadEnter", Key::KeypadEnter},
    {"NumpadAdd", Key::KeypadPlus},
    {"NumpadSubtract", Key::KeypadMinus},
    {"NumpadDecimal", Key::KeypadPeriod},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftCtrl},
    {"ControlRight", Key::RightCtrl},
    {"AltLeft", Key::LeftAlt},
    {"AltRight", Key::RightAlt},
};

// By meaning, as KeyboardEvent.key names them; old browsers' names beside
// the standard ones. Letters and digits are worked out, not listed.
constexpr KeyName KeysByMeaning[] = {
    {"ArrowLeft", Key::Left},    {"Left", Key::Left},     {"ArrowRight", Key::Right},
    {"Right", Key::Right},       {"ArrowUp", Key::Up},    {"Up", Key::Up},
    {"ArrowDown", Key::Down},    {"Down", Key::Down},     {" ", Key::Space},
    {"Spacebar", Key::Space},    {"Enter", Key::Return},  {"Escape", Key::Escape},
    {"Esc", Key::Escape},        {"Tab", Key::Tab},       {"Backspace", Key::Backspace},
    {"Insert", Key::Insert},     {"Delete", Key::Delete}, {"Del", Key::Delete},
    {"Home", Key::Home},         {"End", Key::End},       {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown}, {",", Key::Comma},       {".", Key::Period},
    {"/", Key::Slash},           {";", Key::Semicolon},   {"-", Key::Minus},
    {"=", Key::Equals},          {"F1", Key::F1}, {"F2", Key::F2},
};

// The places of a US keyboard, for a key whose meaning is none of the above.
constexpr KeyName UsPlaces[] = {
    {"Comma", Key::Comma},         {"Period", Key::Period}, {"Slash", Key::Slash},
    {"Semicolon", Key::Semicolon}, {"Minus", Key::Minus},   {"Equal", Key::Equals},
};

Key offsetKey(Key first, int offset) {
  return static_cast<Key>(static_cast<int>(first) + offset);
}

Key lookUp(const char* name, const KeyName* table, const KeyName* end) {
  for (; table != end; ++table) {
    if (std::strcmp(name, table->name) == 0) return table->key;
  }
  return Key::Count;
}

// A letter or digit named by one character, in either case.
Key byCharacter(const char* key) {
  if (key[0] == '\0' || key[1] != '\0') return Key::Count;
  const char c = key[0];
  if (c >= 'a' && c <= 'z') return offsetKey(Key::A, c - 'a');
  if (c >= 'A' && c <= 'Z') return offsetKey(Key::A, c - 'A');
  if (c >= '0' && c <= '9') return offsetKey(Key::Digit0, c - '0');
  return Key::Count;
}

// "KeyQ", "Digit7" and the punctuation of a US keyboard.
Key byUsPlace(const char* code) {
  if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == '\0') {
    return offsetKey(Key::A, code[3] - 'A');
  }
  if (std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9' && code[6] == '\0') {
    return offsetKey(Key::Digit0, code[5] - '0');
  }
  return lookUp(code, std::begin(UsPlaces), std::end(UsPlaces));
}

}  // namespace

Key webKeyFor(const char* key, const char* code) {
  if (const Key k = lookUp(code, std::begin(KeysByPlace), std::end(KeysByPlace)); k != Key::Count) {
    return k;
  }
  if (const Key k = byCharacter(key); k != Key::Count) return k;
  if (const Key k = lookUp(key, std::begin(KeysByMeaning), std::end(KeysByMeaning));
      k != Key::Count) {
    return k;
  }
  return byUsPlace(code);
}

}  // namespace pelundario::platform
