// The match of a versus run as the online match's rollback runs it.
#pragma once

#include "net/net_protocol.h"
#include "net/versus_sim.h"

namespace pelundario {

// A versus run's match under the rollback. The program's first frame is its
// loading frame: the match starts after it, so it steps from the second on.
struct VersusRunSim : VersusSim {
  bool loading = true;
  void advance(const NetInput& left, const NetInput& right) {
    if (loading) {
      loading = false;
      return;
    }
    VersusSim::advance(left, right);
  }
};

}  // namespace pelundario
