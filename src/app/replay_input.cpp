/*
 * Answers the game's key and joystick queries from the replay's current frame, and passes them to
 * the live input once the replay has finished.
 */
#include "app/replay_input.h"

#include "input/input_state.h"

namespace pelundario {

namespace {

constexpr uint32_t CentredAxis = 32767;  // of 0..65535

}  // namespace

bool ReplayInput::keyHeld(platform::Key key) {
  if (finished()) return live_.keyHeld(key);
  const int mask = replay_.frame(frame_).directionMask;
  switch (key) {
    case platform::Key::Left:
      return (mask & MaskLeft) != 0;
    case platform::Key::Right:
      return (mask & MaskRight) != 0;
    case platform::Key::Up:
      return (mask & MaskUp) != 0;
    case platform::Key::Down:
      return (mask & MaskDown) != 0;
    // During playback other keys read as up, whatever is held on the real keyboard.
    default:
      return false;
  }
}

platform::JoystickSample ReplayInput::readJoystick() {
  if (finished()) return live_.readJoystick();
  const uint32_t buttons = static_cast<uint32_t>(replay_.frame(frame_).buttons);
  // Centred axes add no direction, so movement comes from the mask alone.
  return platform::JoystickSample{CentredAxis, CentredAxis, buttons, true};
}

}  // namespace pelundario
