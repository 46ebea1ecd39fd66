/*
 * Reads steady_clock as wrapping 32-bit milliseconds and sleeps towards a deadline on that same
 * scale.
 */
#include "platform/system_clock.h"

#include <chrono>
#include <thread>

namespace pelundario::platform {

uint32_t SystemClock::nowMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleepUntil(uint32_t ms) {
  // Deadline 5 at clock 0xFFFFFFFB leaves 10, across the wrap.
  const int32_t left = static_cast<int32_t>(ms - nowMs());
  if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(left));
}

}  // namespace pelundario::platform
