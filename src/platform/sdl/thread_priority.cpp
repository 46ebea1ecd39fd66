// Thread priority on Linux: a per-thread nice value, the same thing SDL asks
// for a time-critical thread under the normal scheduler. A real-time policy
// is not requested: it needs privileges, and a stuck real-time thread could
// freeze the desktop.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/sdl/thread_priority.h"

namespace pelundario::platform {

namespace {

constexpr int HighestNice = -20;  // nice values: -20 is the highest priority

}  // namespace

bool raiseThreadPriority() {
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  for (int nice = HighestNice; nice < 0; ++nice) {
    if (setpriority(PRIO_PROCESS, thread, nice) == 0) return true;
  }
  return false;
}

}  // namespace pelundario::platform
