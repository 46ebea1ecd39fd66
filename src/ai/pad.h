// The computer player's hands: the input it gives one frame at a time, with
// the previous frame's values carried as a sampled input carries them, so a
// press is an edge exactly as it is for a person.
#pragma once

#include <cstdint>

#include "core/frame_input.h"
#include "input/input_state.h"

namespace pelundario::ai {

// What a plan does between two of its frames: one press, then letting go.
enum class Press : uint8_t { Left, Right, TurnClockwise, TurnCounterClockwise };

class Pad {
 public:
  // Holds mask and buttons for this frame.
  FrameInput frame(int mask, int32_t buttons) {
    FrameInput in;
    in.directionMask = mask;
    in.direction = mapDirection(DirectionMode::FourWay, mask);
    in.previousDirection = last_.direction;
    in.buttons = buttons;
    in.previousButtons = last_.buttons;
    last_ = in;
    return in;
  }
  FrameInput release() { return frame(0, 0); }
  FrameInput softDrop() { return frame(MaskDown, 0); }
  FrameInput press(Press p) { return frame(maskOf(p), buttonsOf(p)); }
  static int maskOf(Press p) {
    return p == Press::Left ? MaskLeft : p == Press::Right ? MaskRight : 0;
  }
  static int32_t buttonsOf(Press p) {
    return p == Press::TurnClockwise          ? ButtonSecond
           : p == Press::TurnCounterClockwise ? ButtonDecide
                                              : 0;
  }
  const FrameInput& last() const { return last_; }

 private:
  FrameInput last_;
};

}  // namespace pelundario::ai
