// Sound in lock-step with the frames, where no sound device sets the pace
// (the headless run, the browser): the time at which each frame of the
// schedule runs, and how many samples must be mixed once it has run. Both
// runs follow this one rule, so they mix the same blocks.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pelundario {

// ms after the clock's first call at which frame (1, 2, ...) falls due:
// 16, 32, 49, 66, ..., three frames every 50 ms.
constexpr uint64_t frameDueMs(uint64_t frame) {
  return 16 + 50 * (frame - 1) / 3;
}

// Samples mixed by the time elapsedMs: at least elapsedMs x 44.1, rounded
// up to a whole sample. The mixer renders whole blocks until it has them.
constexpr uint64_t samplesDueAt(uint64_t elapsedMs) {
  return (elapsedMs * platform::SampleRate + 999) / 1000;
}

}  // namespace pelundario
