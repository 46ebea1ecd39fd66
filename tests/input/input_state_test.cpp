/*
 * Checks the path from held keys and sticks to one frame of game input. Fake devices or hand-built
 * samples stand in for hardware; readInputDevice turns a device into a RawInput, and readDevices
 * with rawInputOf does the same per player. InputState::sampleInput then merges keyboard and
 * joystick into a direction and a button value and returns a FrameInput that also carries the
 * previous sample's values. Presses and direction changes come from comparing the two samples, so
 * tests of them feed one state in order, while table tests start a new state per row.
 */
#include "input/input_state.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace pelundario {
namespace {

using D = DirectionCode;
using platform::JoystickSample;
using platform::Key;

// Lies between 0x4000 and 0xC000, so an axis at this value adds no direction bit.
constexpr uint32_t Centre = 32767;

// Answers from plain fields that a test fills in before sampling. The read counter lets a test
// prove that one sample asks for the joystick just once.
class FakeDevice : public platform::InputDevice {
 public:
  bool keyHeld(Key key) override { return held.count(key) > 0; }
  JoystickSample readJoystick() override {
    ++joystickReads;
    return joystick;
  }
  std::set<Key> held;
  JoystickSample joystick;
  int joystickReads = 0;
};

// The defaults describe a successful read with no buttons and no D-pad. A D-pad case has to spell
// out the buttons and the success flag first, because padMask comes last.
JoystickSample stick(uint32_t x, uint32_t y, uint32_t buttons = 0, bool ok = true,
                     int padMask = 0) {
  JoystickSample s;
  s.padMask = padMask;
  s.x = x;
  s.y = y;
  s.buttons = buttons;
  s.ok = ok;
  return s;
}

// Leaving out the joystick must add no direction and no button: the frame test below passes none
// and expects exactly the held keys back.
RawInput raw(int keyboardMask, int32_t keyButtons, JoystickSample joystick = {}) {
  RawInput r;
  r.keyboardMask = keyboardMask;
  r.keyButtons = keyButtons;
  r.joystick = joystick;
  return r;
}

// The mapping table as the player sees it: mask, Horizontal, FourWay, EightWay.
TEST(MapDirection, WholeTable) {
  // The bits are 1 left, 2 right, 4 up, 8 down. Horizontal looks at left and right alone, so 13
  // (down, up, left) is still Left. FourWay accepts a single bit, so 5 (up and left) is None.
  // EightWay also takes one bit from each axis, making 5 UpLeft, but opposite bits cancel the
  // whole direction, so 13 is None there.
  const struct {
    int mask;
    D horizontal, fourWay, eightWay;
  } table[] = {
      {0, D::None, D::None, D::None},
      {1, D::Left, D::Left, D::Left},
      {2, D::Right, D::Right, D::Right},
      {3, D::None, D::None, D::None},
      {4, D::None, D::Up, D::Up},
      {5, D::Left, D::None, D::UpLeft},
      {6, D::Right, D::None, D::UpRight},
      {7, D::None, D::None, D::None},
      {8, D::None, D::Down, D::Down},
      {9, D::Left, D::None, D::DownLeft},
      {10, D::Right, D::None, D::DownRight},
      {11, D::None, D::None, D::None},
      {12, D::None, D::None, D::None},
      {13, D::Left, D::None, D::None},
      {14, D::Right, D::None, D::None},
      {15, D::None, D::None, D::None},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.mask);
    EXPECT_EQ(mapDirection(DirectionMode::Horizontal, row.mask), row.horizontal);
    EXPECT_EQ(mapDirection(DirectionMode::FourWay, row.mask), row.fourWay);
    EXPECT_EQ(mapDirection(DirectionMode::EightWay, row.mask), row.eightWay);
  }
}

TEST(SampleInput, StickThresholdsCountTheirOwnValueAsCentre) {
  // A direction starts strictly outside the band from 0x4000 to 0xC000: 0x3FFF is left, 0x4000 is
  // still centre, 0xC000 is centre and 0xC001 is right. The second axis grows downwards, so 65535
  // there is down. The last two rows show that both axes count at the same time.
  const struct {
    uint32_t x, y;
    int mask;
  } cases[] = {
      {Centre, Centre, 0},
      {0x3FFF, Centre, MaskLeft},
      {0x4000, Centre, 0},
      {0xC000, Centre, 0},
      {0xC001, Centre, MaskRight},
      {Centre, 0x3FFF, MaskUp},
      {Centre, 0x4000, 0},
      {Centre, 0xC000, 0},
      {Centre, 0xC001, MaskDown},
      {0, 65535, MaskLeft | MaskDown},
      {65535, 0, MaskRight | MaskUp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.x << "," << c.y);
    InputState state;
    state.sampleInput(DirectionMode::EightWay, raw(0, 0, stick(c.x, c.y)));
    // With no key held and no D-pad the merged mask has to equal the joystick's own mask.
    EXPECT_EQ(state.joystickMask, c.mask);
    EXPECT_EQ(state.directionMask, c.mask);
    EXPECT_EQ(state.direction, mapDirection(DirectionMode::EightWay, c.mask));
  }
}

TEST(SampleInput, KeyboardAndJoystickMergeBitByBit) {
  // The sources are combined with OR before the direction is mapped. Left key (1) and stick right
  // (2) make 3, which maps to None. The rows with the same bit twice would fail if the masks were
  // added: D-pad and stick both left is 1 | 1 = 1, Left, while 1 + 1 = 2 would be Right. In the
  // same way Z and joystick value 4 stay 4 and do not become 8, the second button. A failed read
  // drops stick, buttons and D-pad together and leaves the keyboard's part.
  const struct {
    const char* what;
    RawInput input;
    D direction;
    int32_t buttons;
  } cases[] = {
      {"left key and stick left", raw(MaskLeft, 0, stick(0, Centre)), D::Left, 0},
      {"left key and stick right", raw(MaskLeft, 0, stick(65535, Centre)), D::None, 0},
      {"up key and stick down", raw(MaskUp, 0, stick(Centre, 65535)), D::None, 0},
      {"Z and joystick button 3", raw(0, ButtonDecide, stick(Centre, Centre, 4)), D::None, 4},
      {"Z and X", raw(0, ButtonDecide | ButtonSecond), D::None, 12},
      {"joystick button 9", raw(0, 0, stick(Centre, Centre, 256)), D::None, 256},
      {"high joystick buttons", raw(0, 0, stick(Centre, Centre, 0x8000)), D::None, 0x8000},
      {"failed read", raw(MaskDown, 0, stick(0, 0, 0xFF, false)), D::Down, 0},
      {"D-pad down", raw(0, 0, stick(Centre, Centre, 0, true, MaskDown)), D::Down, 0},
      {"D-pad left and stick right", raw(0, 0, stick(65535, Centre, 0, true, MaskLeft)), D::None,
       0},
      {"D-pad and stick both left", raw(0, 0, stick(0, Centre, 0, true, MaskLeft)), D::Left, 0},
      {"D-pad left and right key", raw(MaskRight, 0, stick(Centre, Centre, 0, true, MaskLeft)),
       D::None, 0},
      {"D-pad of a failed read", raw(0, 0, stick(Centre, Centre, 0, false, MaskUp)), D::None, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputState state;
    state.sampleInput(DirectionMode::FourWay, c.input);
    EXPECT_EQ(state.direction, c.direction);
    EXPECT_EQ(state.buttons, c.buttons);
  }
}

// Frames of held buttons and whether a decide press is seen in each.
TEST(SampleInput, PressIsTheFirstSampleOfAChange) {
  // One state runs through all the frames, so each row depends on the one before it and the rows
  // can't be reordered.
  InputState state;
  EXPECT_EQ(state.direction, D::None);
  EXPECT_EQ(state.buttons, 0);
  // In these frames a press needs a changed value that is the button alone. Adding the second
  // button to a held decide changes 4 to 12 and gives no press; letting it go changes 12 back to 4
  // and does. Adding decide to a held pause gives neither press.
  const struct {
    int32_t held;
    bool decide;
    bool pause;
  } frames[] = {
      {0, false, false},
      {ButtonDecide, true, false},   // goes down
      {ButtonDecide, false, false},  // held
      {ButtonDecide | ButtonSecond, false, false},
      {ButtonDecide, true, false},  // another button let go: the value changes back to 4
      {0, false, false},
      {ButtonPause, false, true},
      {ButtonPause, false, false},
      {ButtonPause | ButtonDecide, false, false},
  };
  int frame = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(frame++);
    // Has to be copied first, because sampleInput replaces state.buttons with the new value.
    const int32_t before = state.buttons;
    const FrameInput input = state.sampleInput(DirectionMode::FourWay, raw(0, f.held));
    EXPECT_EQ(input.previousButtons, before);
    EXPECT_EQ(input.buttons, f.held);
    EXPECT_EQ(input.decidePressed(), f.decide);
    EXPECT_EQ(input.pausePressed(), f.pause);
  }

  // The frames above held no direction keys, so the previous direction here is None and Up counts
  // as a change. The same mask sampled again is no change.
  FrameInput input = state.sampleInput(DirectionMode::FourWay, raw(MaskUp, 0));
  EXPECT_EQ(input.previousDirection, D::None);
  EXPECT_EQ(input.direction, D::Up);
  EXPECT_TRUE(input.directionChanged());
  input = state.sampleInput(DirectionMode::FourWay, raw(MaskUp, 0));
  EXPECT_EQ(input.previousDirection, D::Up);
  EXPECT_EQ(input.direction, D::Up);
  EXPECT_FALSE(input.directionChanged());
}

TEST(SampleInput, ReadsEveryKeyOfTheTable) {
  // The keypad digits double the arrows, and Z with Space and X with Return share a button. Each
  // key is held alone, so its row shows its full contribution.
  const struct {
    Key key;
    int mask;
    int32_t buttons;
  } keys[] = {
      {Key::Left, MaskLeft, 0},
      {Key::Keypad4, MaskLeft, 0},
      {Key::Right, MaskRight, 0},
      {Key::Keypad6, MaskRight, 0},
      {Key::Up, MaskUp, 0},
      {Key::Keypad8, MaskUp, 0},
      {Key::Down, MaskDown, 0},
      {Key::Keypad2, MaskDown, 0},
      {Key::Z, 0, 4},
      {Key::Space, 0, 4},
      {Key::X, 0, 8},
      {Key::Return, 0, 8},
      {Key::Escape, 0, 256},
  };
  for (const auto& k : keys) {
    SCOPED_TRACE(static_cast<int>(k.key));
    FakeDevice device;
    device.held = {k.key};
    InputState state;
    state.sampleInput(DirectionMode::EightWay, readInputDevice(device));
    EXPECT_EQ(state.directionMask, k.mask);
    EXPECT_EQ(state.buttons, k.buttons);
    // A second read within one sample could see another state of the stick.
    EXPECT_EQ(device.joystickReads, 1);
  }
  // Every other key gives nothing to the sample.
  for (int k = 0; k < platform::KeyCount; ++k) {
    // Relies on the key values running from 0 up to KeyCount without gaps.
    const auto key = static_cast<Key>(k);
    bool listed = false;
    for (const auto& entry : keys) listed = listed || entry.key == key;
    if (listed) continue;
    FakeDevice device;
    device.held = {key};
    // Just the mask and buttons must be empty here. Other fields may still be set: F1, for one,
    // gives optionsHeld.
    const RawInput r = readInputDevice(device);
    EXPECT_EQ(r.keyboardMask, 0) << k;
    EXPECT_EQ(r.keyButtons, 0) << k;
  }
}

TEST(SampleInput, ReadsKeysThroughTheMapAndTellsTheShellItsKeys) {
  // A new map binds nothing, so the two entries set here are the only bindings. That is why the
  // Left arrow gives no direction in the table below.
  KeyMap map;
  map.mask[static_cast<int>(Key::A)] = MaskLeft;
  map.buttons[static_cast<int>(Key::K)] = ButtonDecide;
  const struct {
    const char* what;
    std::set<Key> held;
    JoystickSample joystick;
    int mask;
    int32_t buttons;
    // The lowest held key in key order, bound or not, and Key::Count when no key is held. Holding
    // K and A gives A, whichever was written first.
    Key firstKey;
    bool options;
    bool mute;
  } cases[] = {
      {"nothing", {}, {}, 0, 0, Key::Count, false, false},
      {"a bound letter", {Key::A}, {}, MaskLeft, 0, Key::A, false, false},
      {"an unbound arrow", {Key::Left}, {}, 0, 0, Key::Left, false, false},
      {"two keys: the first in key order", {Key::K, Key::A}, {}, MaskLeft, 4, Key::A, false, false},
      {"F1", {Key::F1}, {}, 0, 0, Key::F1, true, false},
      {"M", {Key::M}, {}, 0, 0, Key::M, false, true},
      {"a controller's Back",
       {},
       [] {
         // The Back button has no parameter in stick, so it is set afterwards. On a successful
         // read it acts like F1 and sets optionsHeld.
         auto j = stick(Centre, Centre);
         j.back = true;
         return j;
       }(),
       0,
       0,
       Key::Count,
       true,
       false},
      {"Back of a failed read",
       {},
       [] {
         // The same button on a failed read must not open the options.
         auto j = stick(Centre, Centre, 0, false);
         j.back = true;
         return j;
       }(),
       0,
       0,
       Key::Count,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDevice device;
    device.held = c.held;
    device.joystick = c.joystick;
    const RawInput r = readInputDevice(device, map);
    EXPECT_EQ(r.keyboardMask, c.mask);
    EXPECT_EQ(r.keyButtons, c.buttons);
    EXPECT_EQ(r.firstKey, c.firstKey);
    EXPECT_EQ(r.optionsHeld, c.options);
    EXPECT_EQ(r.muteHeld, c.mute);
  }
}

TEST(SampleInput, JoystickOnlyCountsWhenTheReadSucceeded) {
  FakeDevice device;
  device.held = {Key::Z};
  // The stick gives Left and button value 2; with Z's 4 the merged value is 2 | 4 = 6.
  device.joystick = stick(0, Centre, 2, true);
  InputState state;
  state.sampleInput(DirectionMode::FourWay, readInputDevice(device));
  EXPECT_EQ(state.direction, D::Left);
  EXPECT_EQ(state.buttons, 6);

  // Only the flag changes. The stale position and button stay in the sample, so the zeros below
  // prove that sampleInput goes by the flag.
  device.joystick.ok = false;  // unplugged
  state.sampleInput(DirectionMode::FourWay, readInputDevice(device));
  EXPECT_EQ(state.joystickMask, 0);
  EXPECT_EQ(state.direction, D::None);
  EXPECT_EQ(state.buttons, 4);
  // The previous values still come from the good read, so losing the joystick looks like an
  // ordinary release: 6 to 4 and Left to None.
  EXPECT_EQ(state.previousButtons, 6);
  EXPECT_EQ(state.previousDirection, D::Left);
}

// Two pads in slots 0 and 2 and both halves of the keyboard: each player
// reads its own device only.
class PadsDevice : public platform::InputDevice {
 public:
  bool keyHeld(Key key) override { return held.count(key) > 0; }
  // Stands for the search for a first pad and agrees with firstPad, which names slot 0.
  JoystickSample readJoystick() override {
    ++firstReads;
    return pads[0];
  }
  // at() throws for a slot outside the array, so a wrong slot number fails the test instead of
  // reading past the pads.
  JoystickSample readJoystick(int slot) override {
    ++slotReads;
    return pads.at(slot);
  }
  int firstPad() override { return 0; }
  std::set<Key> held;
  std::array<JoystickSample, platform::MaxPads> pads{};
  int firstReads = 0;
  int slotReads = 0;
};

TEST(ReadDevices, EachPlayerReadsOnlyItsOwnDevice) {
  KeyMap left;
  left.mask[static_cast<int>(Key::A)] = MaskLeft;
  left.buttons[static_cast<int>(Key::Tab)] = ButtonPause;
  const KeyMap right = KeyMap::standard();
  PadsDevice device;
  // Keys of both halves are down together with both pads in use, so an input that leaks to another
  // player changes that player's row.
  device.held = {Key::A, Key::Tab, Key::Right, Key::Z, Key::F1};
  device.pads[0] = stick(Centre, 65535, 4);
  device.pads[2] = stick(0, Centre, 256);

  // Reads the devices once for all players; rawInputOf then picks one player's share from the
  // result without touching the device.
  const DeviceReadings readings = readDevices(device, left, right);
  EXPECT_EQ(device.firstReads, 1) << "one look for pads per sample";
  // The first pad already came from readJoystick(), so just the remaining slots are read by
  // number.
  EXPECT_EQ(device.slotReads, platform::MaxPads - 1);
  using Kind = PlayerDevice::Kind;
  const struct {
    const char* what;
    // An empty slot, an unknown slot and no device at all must give empty input, not another
    // player's.
    PlayerDevice player;
    int mask;
    int32_t buttons;
    int stickMask;
    int32_t stickButtons;
  } cases[] = {
      {"left half", {Kind::LeftKeys, 0}, MaskLeft, ButtonPause, 0, 0},
      {"right half", {Kind::RightKeys, 0}, MaskRight, ButtonDecide, 0, 0},
      {"pad 0", {Kind::Pad, 0}, 0, 0, MaskDown, 4},
      {"pad 2", {Kind::Pad, 2}, 0, 0, MaskLeft, 256},
      {"an empty slot", {Kind::Pad, 1}, 0, 0, 0, 0},
      {"a slot out of range", {Kind::Pad, 9}, 0, 0, 0, 0},
      {"nobody", {Kind::None, 0}, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RawInput raw = rawInputOf(readings, c.player);
    EXPECT_EQ(raw.keyboardMask, c.mask);
    EXPECT_EQ(raw.keyButtons, c.buttons);
    EXPECT_TRUE(raw.optionsHeld) << "the shell's keys go with every player";
    // The stick's mask is worked out during sampling, so a state is needed to see it.
    InputState state;
    state.sampleInput(DirectionMode::FourWay, raw);
    EXPECT_EQ(state.joystickMask, c.stickMask);
    EXPECT_EQ(state.buttons, c.buttons | c.stickButtons);
  }
}

}  // namespace
}  // namespace pelundario
