// A recorded frame as the sample the game reads: the direction mask as held
// direction keys and the whole button value, with no joystick, so a replay
// feeds each frame's input straight into the step without a device. Its key
// column is the shell's key, which the sample itself leaves alone.
#pragma once

#include "app/run/replay.h"
#include "input/input_state.h"

namespace pelundario {

constexpr RawInput replayedSample(ReplayFrame frame) {
  RawInput raw;
  raw.keyboardMask = frame.directionMask;
  raw.keyButtons = frame.buttons;
  raw.firstKey = frame.key;
  raw.optionsHeld = frame.key == platform::Key::F1;
  raw.muteHeld = frame.key == platform::Key::M;
  raw.versusHeld = frame.key == platform::Key::F2;
  raw.backHeld = frame.key == platform::Key::Backspace;
  return raw;
}

}  // namespace pelundario
