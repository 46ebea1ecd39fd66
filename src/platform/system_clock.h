// The machine's own monotonic clock, for runs that keep real time without a
// window: an online match played from a replay.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace pelundario::platform {

class SystemClock final : public Clock {
 public:
  uint32_t nowMs() override;
  // Sleeps until the clock reads at least ms (wrap-safely); at once when it
  // already does.
  void sleepUntil(uint32_t ms);
};

}  // namespace pelundario::platform
