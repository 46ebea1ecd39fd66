// Many additions of one constant, rounded one by one as the voice rounds
// them, found in a few operations per power of two that the value passes
// instead of one per addition. A silent channel's phase and note counters
// move on like this for most of every block. Private to the voice.
#pragma once

#include <cstdint>

namespace pelundario::voice_internal {

// x after `times` repetitions of x = x + d in doubles.
double repeatAdd(double x, double d, uint64_t times);

// The phase after `times` samples at a constant frequency (0..20000 Hz):
// each sample adds the frequency and takes off one cycle (44100 units)
// once the phase has reached it.
double advancePhase(double phase, double frequency, uint64_t times);

}  // namespace pelundario::voice_internal
