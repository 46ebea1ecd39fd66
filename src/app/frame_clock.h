// The pacing of the game: a fixed schedule of 60 frames per second, frames
// falling due 16, 17, 17 ms apart. A late frame is run, never skipped, and the
// schedule only ever moves by its fixed steps, so it does not drift.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pelundario {

constexpr uint32_t ShortestFrameMs = 16;  // ms; two of every three frames last 17

class FrameClock {
 public:
  explicit FrameClock(platform::Clock& clock);

  // True when a frame is due; the schedule has then moved on by one frame and
  // the caller runs the state step and the present step. False costs one
  // clock read and a compare.
  bool advance();

  // How long until the next frame is due; 0 when one is due now (or the
  // clock has not started yet). The shell waits at most this long for events.
  uint32_t msUntilNextFrame();

  bool clockStarted = false;
  uint32_t scheduleMs = 0;  // ms; the next frame is due at scheduleMs + 16
  int8_t extraPhase = 0;    // 0, 2, 1, 0, ...: which frames last one ms longer

 private:
  platform::Clock& clock_;
};

}  // namespace pelundario
