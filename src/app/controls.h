// The player's key bindings as the input layer reads them, and the rule for
// binding a key: a key has one place only, so taking it from another action
// gives that action the key it replaces, and no action is ever left keyless.
#pragma once

#include "app/settings.h"
#include "input/input_state.h"

namespace pelundario {

// The direction bits and button bits each bound key gives: the four
// directions their mask bits, turning counter-clockwise 4, clockwise 8,
// pause 256, as the keys the game has always read.
KeyMap keyMapFor(const KeyBindings& keys);

// Binds key to slot (0 or 1) of action. Where the key already sits, the
// key the slot held before goes in its place; an empty second slot moves
// up behind a first that has gone. False, with keys unchanged, for a key
// that cannot be bound, a slot out of range, or a move that would leave an
// action without a key.
bool bindKey(KeyBindings& keys, Action action, int slot, KeyCode key);

}  // namespace pelundario
