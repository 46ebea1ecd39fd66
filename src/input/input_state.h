// The input of one frame: the first joystick and the keyboard reduced to a
// direction code and the button bits, with the values of the sample before,
// so that callers can tell a new press from a held one.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pelundario {

enum class DirectionCode : int32_t {
  None = 0,
  Up = 1,
  UpRight = 2,
  Right = 3,
  DownRight = 4,
  Down = 5,
  DownLeft = 6,
  Left = 7,
  UpLeft = 8,
};

enum class DirectionMode : int32_t { Horizontal = 0, FourWay = 1, EightWay = 2 };

// Direction mask bits and button values.
constexpr int MaskLeft = 1, MaskRight = 2, MaskUp = 4, MaskDown = 8;
constexpr int32_t ButtonDecide = 4, ButtonSecond = 8, ButtonPause = 256;

// The mapping table: a 4-bit direction mask to a direction code.
DirectionCode mapDirection(DirectionMode mode, int mask);

// One raw reading before the mapping: what the keyboard and the joystick held.
struct RawInput {
  int keyboardMask = 0;     // direction bits from the keys
  int32_t keyButtons = 0;   // 4, 8, 256 from the keys
  platform::JoystickSample joystick;
};

class InputState {
 public:
  explicit InputState(platform::InputDevice& device);

  // One sample per frame: the current values become the previous ones.
  void sampleInput(DirectionMode mode);
  // The pure half of a sample, used by sampleInput and by replays.
  void applySample(DirectionMode mode, const RawInput& raw);

  int joystickMask = 0;
  int directionMask = 0;
  DirectionCode direction = DirectionCode::None;
  DirectionCode previousDirection = DirectionCode::None;
  int32_t buttons = 0;
  int32_t previousButtons = 0;

  bool decidePressed() const { return buttons != previousButtons && buttons == ButtonDecide; }
  bool pausePressed() const { return buttons != previousButtons && buttons == ButtonPause; }

 private:
  platform::InputDevice& device_;
};

}  // namespace pelundario
