// `pelundario --headless --arena A B`: the computer arena's lines on stdout.
#pragma once

#include "app/options.h"

namespace pelundario {

// Runs the arena the options ask for; the exit code.
int runArenaCommand(const Options& options);

}  // namespace pelundario
