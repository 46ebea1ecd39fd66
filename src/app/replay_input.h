// An input device that plays a replay: frame k's recorded direction mask as
// held arrow keys and its buttons as the joystick's button mask, exactly
// what the headless run feeds the game. Once the replay is over, the live
// device (keyboard and joystick) takes over, so the player can go on.
#pragma once

#include <cstdint>

#include "app/replay.h"
#include "platform/platform.h"

namespace pelundario {

class ReplayInput final : public platform::InputDevice {
 public:
  ReplayInput(const Replay& replay, platform::InputDevice& live) : replay_(replay), live_(live) {}

  // The frame that runs next; 1 is the loading frame.
  void setFrame(uint64_t frame) { frame_ = frame; }
  bool finished() const { return frame_ > replay_.length(); }

  bool keyHeld(platform::Key key) override;
  platform::JoystickSample readJoystick() override;

 private:
  const Replay& replay_;
  platform::InputDevice& live_;
  uint64_t frame_ = 1;
};

}  // namespace pelundario
