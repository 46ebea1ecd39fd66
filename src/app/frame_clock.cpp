#include "app/frame_clock.h"

namespace pelundario {
namespace {

constexpr int8_t PhaseStep = 2;  // two thirds of a ms per frame, in thirds
constexpr int8_t PhaseWrap = 3;  // thirds in one ms

// Signed distance from now to the due time, so the 32-bit tick counter's
// wrap (after about 49.7 days) neither stalls the game nor floods it with
// frames.
int32_t msUntilDue(uint32_t scheduleMs, uint32_t now) {
  return static_cast<int32_t>(scheduleMs + ShortestFrameMs - now);
}

}  // namespace

FrameClock::FrameClock(platform::Clock& clock) : clock_(clock) {}

bool FrameClock::advance() {
  const uint32_t now = clock_.nowMs();
  if (!clockStarted) {
    clockStarted = true;
    scheduleMs = now;
  }
  if (msUntilDue(scheduleMs, now) > 0) return false;
  scheduleMs += ShortestFrameMs;
  extraPhase = static_cast<int8_t>(extraPhase + PhaseStep);
  if (extraPhase >= PhaseWrap) {
    extraPhase = static_cast<int8_t>(extraPhase - PhaseWrap);
    scheduleMs += 1;
  }
  return true;
}

uint32_t FrameClock::msUntilNextFrame() {
  if (!clockStarted) return 0;
  const int32_t wait = msUntilDue(scheduleMs, clock_.nowMs());
  return wait > 0 ? static_cast<uint32_t>(wait) : 0;
}

}  // namespace pelundario
