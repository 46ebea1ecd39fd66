#include "app/key_names.h"

#include <iterator>

namespace pelundario {

namespace {

// Letters, digits and the keys that carry a word on their cap. Punctuation
// keys are spelled out, so that no name holds the "," that separates two
// keys of one action, or the "#" that starts a comment.
// clang-format off
constexpr std::string_view KeyNames[] = {
    "Left", "Right", "Up", "Down",
    "Keypad 0", "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7",
    "Keypad 8", "Keypad 9", "Keypad Enter", "Keypad Plus", "Keypad Minus", "Keypad Period",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Insert", "Delete", "Home", "End", "Page Up",
    "Page Down", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
    "Comma", "Period", "Slash", "Semicolon", "Minus", "Equals",
};
// clang-format on
// A name's place is its platform::Key: the two tables must not drift apart.
static_assert(std::size(KeyNames) == platform::BindableKeyCount);

char folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal when they differ only in case and spaces.
bool sameName(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && a[i] == ' ') ++i;
    while (j < b.size() && b[j] == ' ') ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (folded(a[i]) != folded(b[j])) return false;
    ++i;
    ++j;
  }
}

}  // namespace

std::string_view keyName(KeyCode key) {
  if (key == NoKey || key > std::size(KeyNames)) return {};
  return KeyNames[key - 1];
}

KeyCode keyFromName(std::string_view name) {
  for (size_t i = 0; i < std::size(KeyNames); ++i) {
    if (sameName(name, KeyNames[i])) return static_cast<KeyCode>(i + 1);
  }
  return NoKey;
}

int keyNameCount() {
  return static_cast<int>(std::size(KeyNames));
}

}  // namespace pelundario
