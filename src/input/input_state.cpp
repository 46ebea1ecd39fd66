/*
 * Reduces held keys, sticks and pad buttons to a direction code and button bits. For one player,
 * readInputDevice merges the keyboard and one joystick into a RawInput; for two, readDevices reads
 * each device apart and rawInputOf picks out one player's share. Either RawInput can then go to
 * sampleInput, which joins keys and stick into one mask, looks up the direction and keeps the
 * values of the sample before.
 */
#include "input/input_state.h"

namespace pelundario {
namespace {

using D = DirectionCode;

// Indexed by mode, then by the 4-bit mask (1 left, 2 right, 4 up, 8 down).
// Opposite directions cancel; FourWay gives None for any two directions.
constexpr DirectionCode DirectionTable[3][16] = {
    // Horizontal: only left or right count, up and down are ignored.
    {D::None, D::Left, D::Right, D::None, D::None, D::Left, D::Right, D::None,  //
     D::None, D::Left, D::Right, D::None, D::None, D::Left, D::Right, D::None},
    // FourWay
    {D::None, D::Left, D::Right, D::None, D::Up, D::None, D::None, D::None,  //
     D::Down, D::None, D::None, D::None, D::None, D::None, D::None, D::None},
    // EightWay
    {D::None, D::Left, D::Right, D::None, D::Up, D::UpLeft, D::UpRight, D::None,  //
     D::Down, D::DownLeft, D::DownRight, D::None, D::None, D::None, D::None, D::None},
};

// The stick's dead zone lies between these two limits, both included: 0x4000 gives no direction,
// 0x3FFF gives left or up.
constexpr uint32_t StickLow = 0x4000;   // axis units, below: left or up
constexpr uint32_t StickHigh = 0xC000;  // axis units, above: right or down

struct KeyBit {
  platform::Key key;
  int bits;
};

constexpr KeyBit DirectionKeys[] = {
    {platform::Key::Left, MaskLeft},   {platform::Key::Keypad4, MaskLeft},
    {platform::Key::Right, MaskRight}, {platform::Key::Keypad6, MaskRight},
    {platform::Key::Up, MaskUp},       {platform::Key::Keypad8, MaskUp},
    {platform::Key::Down, MaskDown},   {platform::Key::Keypad2, MaskDown},
};

constexpr KeyBit ButtonKeys[] = {
    {platform::Key::Z, ButtonDecide},     {platform::Key::Space, ButtonDecide},
    {platform::Key::X, ButtonSecond},     {platform::Key::Return, ButtonSecond},
    {platform::Key::Escape, ButtonPause},
};

}  // namespace

// Mask 5, left with up, gives Left in Horizontal, None in FourWay and UpLeft in EightWay. Three
// directions at once give None in EightWay, even though two of them are opposite. A mode outside
// the table also gives None, and bits above the lowest four are dropped.
DirectionCode mapDirection(DirectionMode mode, int mask) {
  const int row = static_cast<int>(mode);
  if (row < 0 || row > 2) return DirectionCode::None;
  return DirectionTable[row][mask & 0xF];
}

KeyMap KeyMap::standard() {
  KeyMap map;
  // Bits are joined, so several keys can give the same bit, as Left and Keypad4 do, and one key
  // could give several.
  for (const KeyBit& entry : DirectionKeys) map.mask[static_cast<int>(entry.key)] |= entry.bits;
  for (const KeyBit& entry : ButtonKeys) map.buttons[static_cast<int>(entry.key)] |= entry.bits;
  return map;
}

RawInput readInputDevice(platform::InputDevice& device, const KeyMap& keys) {
  RawInput raw;
  for (int k = 0; k < platform::KeyCount; ++k) {
    const auto key = static_cast<platform::Key>(k);
    if (!device.keyHeld(key)) continue;
    raw.keyboardMask |= keys.mask[k];
    raw.keyButtons |= keys.buttons[k];
    if (raw.firstKey == platform::Key::Count) raw.firstKey = key;
    if (key == platform::Key::F1) raw.optionsHeld = true;
    if (key == platform::Key::M) raw.muteHeld = true;
    if (key == platform::Key::F2) raw.versusHeld = true;
    // A bound Backspace serves its action alone, while F1, M and F2 set their flags whatever they
    // are bound to.
    if (key == platform::Key::Backspace && keys.mask[k] == 0 && keys.buttons[k] == 0) {
      raw.backHeld = true;
    }
  }
  raw.joystick = device.readJoystick();
  if (raw.joystick.ok && raw.joystick.back) raw.optionsHeld = raw.backHeld = true;
  if (raw.joystick.ok && raw.joystick.xy) raw.versusHeld = true;
  return raw;
}

// A key bound in both maps counts for both halves. The shell's keys are gathered in left and
// copied to right at the end, after the pads have added theirs.
DeviceReadings readDevices(platform::InputDevice& device, const KeyMap& leftKeys,
                           const KeyMap& rightKeys) {
  DeviceReadings readings;
  RawInput& left = readings.leftKeys;
  RawInput& right = readings.rightKeys;
  for (int k = 0; k < platform::KeyCount; ++k) {
    const auto key = static_cast<platform::Key>(k);
    if (!device.keyHeld(key)) continue;
    left.keyboardMask |= leftKeys.mask[k];
    left.keyButtons |= leftKeys.buttons[k];
    right.keyboardMask |= rightKeys.mask[k];
    right.keyButtons |= rightKeys.buttons[k];
    if (left.firstKey == platform::Key::Count) left.firstKey = key;
    if (key == platform::Key::F1) left.optionsHeld = true;
    if (key == platform::Key::M) left.muteHeld = true;
    if (key == platform::Key::F2) left.versusHeld = true;
    // Backspace must be free in both maps here, as either half may have bound it.
    const bool boundLeft = leftKeys.mask[k] != 0 || leftKeys.buttons[k] != 0;
    const bool boundRight = rightKeys.mask[k] != 0 || rightKeys.buttons[k] != 0;
    if (key == platform::Key::Backspace && !boundLeft && !boundRight) left.backHeld = true;
  }
  // The first read also finds the pads plugged in or pulled out.
  const platform::JoystickSample first = device.readJoystick();
  const int firstSlot = device.firstPad();
  readings.firstPad = firstSlot;
  for (int slot = 0; slot < platform::MaxPads; ++slot) {
    // The reading made above is reused for its own slot, so that this pad is not read twice; if
    // firstSlot matches no slot, it is dropped.
    readings.pads[slot] = slot == firstSlot ? first : device.readJoystick(slot);
    if (readings.pads[slot].ok && readings.pads[slot].back) left.optionsHeld = left.backHeld = true;
    if (readings.pads[slot].ok && readings.pads[slot].xy) left.versusHeld = true;
  }
  right.firstKey = left.firstKey;
  right.optionsHeld = left.optionsHeld;
  right.muteHeld = left.muteHeld;
  right.versusHeld = left.versusHeld;
  right.backHeld = left.backHeld;
  return readings;
}

RawInput rawInputOf(const DeviceReadings& readings, PlayerDevice player) {
  using Kind = PlayerDevice::Kind;
  // Starts from the left half for the shell's keys, which both halves share, then empties the
  // player's own fields. Even Kind::None therefore still reports the options or mute key.
  RawInput raw = readings.leftKeys;
  raw.keyboardMask = 0;
  raw.keyButtons = 0;
  raw.joystick = platform::JoystickSample{};
  switch (player.kind) {
    case Kind::None:
      break;
    case Kind::LeftKeys:
      raw.keyboardMask = readings.leftKeys.keyboardMask;
      raw.keyButtons = readings.leftKeys.keyButtons;
      break;
    case Kind::RightKeys:
      raw.keyboardMask = readings.rightKeys.keyboardMask;
      raw.keyButtons = readings.rightKeys.keyButtons;
      break;
    case Kind::Pad:
      if (player.pad >= 0 && player.pad < platform::MaxPads)
        raw.joystick = readings.pads[player.pad];
      break;
  }
  return raw;
}

// Call it once per sample: a second call with the same reading makes previous and current values
// equal, and a new press then looks held.
FrameInput InputState::sampleInput(DirectionMode mode, const RawInput& raw) {
  previousButtons = buttons;
  previousDirection = direction;
  joystickMask = 0;
  buttons = 0;
  if (raw.joystick.ok) {
    if (raw.joystick.x < StickLow) joystickMask |= MaskLeft;
    if (raw.joystick.x > StickHigh) joystickMask |= MaskRight;
    if (raw.joystick.y < StickLow) joystickMask |= MaskUp;
    if (raw.joystick.y > StickHigh) joystickMask |= MaskDown;
    joystickMask |= raw.joystick.padMask & 0xF;
    buttons = static_cast<int32_t>(raw.joystick.buttons);
  }
  // Keys and stick are joined before the lookup, so left on the keys with right on the stick, mask
  // 3, gives None in every mode.
  directionMask = (raw.keyboardMask & 0xF) | joystickMask;
  direction = mapDirection(mode, directionMask);
  buttons |= raw.keyButtons;
  return frame();
}

}  // namespace pelundario
