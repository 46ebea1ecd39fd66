// The keyboard as the game reads it: each Key by its meaning in the active
// layout, through SDL's held-key state.
#pragma once

#include <array>

#include "platform/platform.h"

namespace pelundario::platform {

class SdlKeyboard {
 public:
  // True when key is held at this moment (false for Key::Count).
  bool keyHeld(Key key);
  // The layout may have changed: every key's meaning is looked up again.
  void keymapChanged() { meaningsKnown_ = false; }

 private:
  // The scancode where each key's meaning sits in the active layout. SDL
  // finds it by searching its whole key map, so it is looked up once per
  // layout rather than for every key of every frame.
  std::array<int, KeyCount> meaning_{};
  bool meaningsKnown_ = false;
};

}  // namespace pelundario::platform
