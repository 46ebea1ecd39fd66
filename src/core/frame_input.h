// One frame's input as a value: the direction and the button bits of this
// frame's sample with those of the sample before, from which every caller
// reads its presses. The shell samples once per frame and passes it in, so
// the puzzle and the screens never see a device and a replay can feed the
// same values a player would.
#pragma once

#include <cstdint>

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

// The 4-bit direction mask read before the mapping to a DirectionCode.
enum DirectionMaskBit : int { MaskLeft = 1, MaskRight = 2, MaskUp = 4, MaskDown = 8 };

// Whole button-bits values that mean something: joystick button n is bit
// n - 1, and the keys add 4, 8 and 256. Any other value (two buttons held,
// joystick button 1) is no press of anything.
enum ButtonValue : int32_t {
  ButtonTurn = 2,     // joystick button 2: turns clockwise
  ButtonDecide = 4,   // Z, Space, joystick button 3: decides, turns counter-clockwise
  ButtonSecond = 8,   // X, Return, joystick button 4: turns clockwise
  ButtonPause = 256,  // Escape, joystick button 9
};

struct FrameInput {
  int directionMask = 0;  // MaskLeft | ... as sampled, before the mapping
  DirectionCode direction = DirectionCode::None;
  DirectionCode previousDirection = DirectionCode::None;
  int32_t buttons = 0;
  int32_t previousButtons = 0;

  bool directionChanged() const { return direction != previousDirection; }
  bool buttonsChanged() const { return buttons != previousButtons; }
  // A press is an edge of the whole value that lands exactly on the button.
  bool pressed(ButtonValue button) const { return buttonsChanged() && buttons == button; }
  bool decidePressed() const { return pressed(ButtonDecide); }
  bool pausePressed() const { return pressed(ButtonPause); }
  // Any direction or button held in this sample, whatever it maps to.
  bool holdsAnything() const { return directionMask != 0 || buttons != 0; }

  bool operator==(const FrameInput&) const = default;
};

}  // namespace pelundario
