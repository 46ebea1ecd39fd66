// Input sampling: the first joystick and the keyboard reduced to a
// direction code and the button bits, with the values of the sample before,
// so that callers can tell a new press from a held one.
#pragma once

#include <cstdint>

#include "core/frame_input.h"
#include "platform/platform.h"

namespace pelundario {

enum class DirectionMode : int32_t { Horizontal = 0, FourWay = 1, EightWay = 2 };

// The mapping table: a 4-bit direction mask to a direction code.
DirectionCode mapDirection(DirectionMode mode, int mask);

// One raw reading before the mapping: what the keyboard and the joystick held.
struct RawInput {
  int keyboardMask = 0;     // direction bits from the keys
  int32_t keyButtons = 0;   // 4, 8, 256 from the keys
  platform::JoystickSample joystick;
};

// What the keyboard and the first joystick hold at this moment.
RawInput readInputDevice(platform::InputDevice& device);

// The sampling state: it keeps the last sample, so that each new one knows
// its previous values however many frames ago that was taken.
class InputState {
 public:
  // One sample: the current values become the previous ones.
  FrameInput sampleInput(DirectionMode mode, const RawInput& raw);
  // The last sample as a value.
  FrameInput frame() const {
    return FrameInput{directionMask, direction, previousDirection, buttons, previousButtons};
  }

  int joystickMask = 0;
  int directionMask = 0;
  DirectionCode direction = DirectionCode::None;
  DirectionCode previousDirection = DirectionCode::None;
  int32_t buttons = 0;
  int32_t previousButtons = 0;
};

}  // namespace pelundario
