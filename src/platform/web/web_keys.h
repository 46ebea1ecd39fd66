// The keyboard as the browser reports it, turned into the game's keys: every
// key the settings file can name, and F1, as the desktop reads them.
#pragma once

#include "platform/platform.h"

namespace pelundario::platform {

// The Key of a keyboard event, from its meaning (KeyboardEvent.key) in the
// active layout, so that the key labelled Z is Z on any layout. The keypad
// and the left and right modifier keys go by their place (KeyboardEvent.code):
// the keypad's meaning changes with Num Lock, and the two Shift keys share
// theirs. A key whose meaning names none of the game's keys (a shifted
// digit, a letter of another script) counts by its place on a US keyboard.
// Key::Count for the keys the game does not read.
Key webKeyFor(const char* key, const char* code);

}  // namespace pelundario::platform
