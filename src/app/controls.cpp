/*
 * Turns key bindings into the per-key masks the input layer reads, and rebinds keys by trying the
 * change on a copy that replaces the caller's bindings only if each action still has a key.
 */
#include "app/controls.h"

namespace pelundario {

namespace {

struct ActionBits {
  int mask;
  int32_t buttons;
};
// Indexed by Action.
constexpr ActionBits ActionGives[ActionCount] = {
    {MaskLeft, 0},     {MaskRight, 0},    {MaskUp, 0},      {MaskDown, 0},
    {0, ButtonDecide}, {0, ButtonSecond}, {0, ButtonPause},
};

// Keeps NoKey out of the first slot.
void settle(std::array<KeyCode, KeysPerAction>& slots) {
  if (slots[0] == NoKey) std::swap(slots[0], slots[1]);
}

}  // namespace

KeyMap keyMapFor(const KeyBindings& keys) {
  KeyMap map;
  for (int a = 0; a < ActionCount; ++a) {
    for (const KeyCode code : keys[a]) {
      const int k = static_cast<int>(platformKey(code));
      // Codes that map to no bindable key are skipped, as k would index past the range the map
      // keeps.
      if (k >= platform::BindableKeyCount) continue;
      map.mask[k] |= ActionGives[a].mask;
      map.buttons[k] |= ActionGives[a].buttons;
    }
  }
  return map;
}

bool bindKey(KeyBindings& keys, Action action, int slot, KeyCode key) {
  const int a = static_cast<int>(action);
  if (a < 0 || a >= ActionCount || slot < 0 || slot >= KeysPerAction) return false;
  if (platformKey(key) == platform::Key::Count) return false;
  KeyBindings next = keys;
  const KeyCode replaced = next[a][slot];
  for (auto& slots : next) {
    for (KeyCode& k : slots) {
      // With X in the target slot and Z in another action, binding Z puts X there. Had the target
      // been empty, NoKey goes there instead, and the loop below refuses if that was the action's
      // last key.
      if (k == key) k = replaced;
    }
  }
  next[a][slot] = key;
  for (auto& slots : next) {
    settle(slots);
    if (slots[0] == NoKey) return false;
  }
  keys = next;
  return true;
}

}  // namespace pelundario
