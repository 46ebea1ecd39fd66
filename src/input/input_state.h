// Input sampling: the first joystick and the keyboard reduced to a
// direction code and the button bits, with the values of the sample before,
// so that callers can tell a new press from a held one.
#pragma once

#include <array>
#include <cstdint>

#include "core/frame_input.h"
#include "platform/platform.h"

namespace pelundario {

enum class DirectionMode : int32_t { Horizontal = 0, FourWay = 1, EightWay = 2 };

// The mapping table: a 4-bit direction mask to a direction code.
DirectionCode mapDirection(DirectionMode mode, int mask);

// What each key gives in a sample: direction bits and button bits. The
// player's bindings build one; standard() is the keys the game has always
// read (arrows and keypad 4/6/8/2, Z and Space 4, X and Return 8, Escape 256).
struct KeyMap {
  std::array<int, platform::KeyCount> mask{};
  std::array<int32_t, platform::KeyCount> buttons{};

  static KeyMap standard();
  bool operator==(const KeyMap&) const = default;
};

// One raw reading before the mapping: what the keyboard and the joystick held.
struct RawInput {
  int keyboardMask = 0;    // direction bits from the keys
  int32_t keyButtons = 0;  // 4, 8, 256 from the keys
  platform::JoystickSample joystick;
  // Read for the shell beside the game's sample, never part of it: the
  // options key and the key a binding takes.
  platform::Key firstKey = platform::Key::Count;  // the first key held, in Key order; Count: none
  bool optionsHeld = false;                       // F1, or a controller's Back
  bool muteHeld = false;                          // M
  bool versusHeld = false;                        // F2, or a mapped pad's X or Y
  bool backHeld = false;  // Backspace (unless an action has it), or a controller's Back
};

// What the keyboard and the first joystick hold at this moment, the keys
// read through keys.
RawInput readInputDevice(platform::InputDevice& device, const KeyMap& keys = KeyMap::standard());

// Two players at one machine: every device read on its own, each half of
// the keyboard through its own keys and each pad in its own slot. Both
// halves carry the shell's keys (firstKey, options, mute).
struct DeviceReadings {
  RawInput leftKeys;
  RawInput rightKeys;
  std::array<platform::JoystickSample, platform::MaxPads> pads{};
  int firstPad = -1;  // the slot the one-player game reads
};
DeviceReadings readDevices(platform::InputDevice& device, const KeyMap& leftKeys,
                           const KeyMap& rightKeys);

// What one player plays with: a half of the keyboard or a pad.
struct PlayerDevice {
  enum class Kind : uint8_t { None, LeftKeys, RightKeys, Pad };
  Kind kind = Kind::None;
  int pad = 0;  // the pad's slot, for Kind::Pad

  bool operator==(const PlayerDevice&) const = default;
};
// The reading of one player's device alone, as a sample of it takes it.
RawInput rawInputOf(const DeviceReadings& readings, PlayerDevice player);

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
