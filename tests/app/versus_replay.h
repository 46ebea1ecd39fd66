// An empty recording of a versus match: a headless run started with it
// plays the two-player game rather than the one-player one.
#pragma once

#include "app/run/replay.h"

namespace pelundario::testing {

inline Replay versusReplay() {
  Replay replay;
  replay.setVersus(true);
  return replay;
}

}  // namespace pelundario::testing
