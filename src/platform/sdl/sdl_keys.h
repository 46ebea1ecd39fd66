// The keyboard as the game reads it: each Key by its meaning in the active
// layout, through SDL's held-key state.
#pragma once

#include "platform/platform.h"

namespace pelundario::platform {

// True when key is held at this moment (false for Key::Count).
bool sdlKeyHeld(Key key);

}  // namespace pelundario::platform
