// The sound callback's thread priority, raised once from inside it.
#pragma once

namespace pelundario::platform {

// Asks for the highest scheduling priority the system grants the calling
// thread without privileges. False when none above the default was granted;
// the caller carries on either way.
bool raiseThreadPriority();

}  // namespace pelundario::platform
