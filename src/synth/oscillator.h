// The oscillators of the voice: pulses, sawtooth, triangles and the 15-bit
// noise register, with each tone decoded once per run of samples. The
// helpers are forced inline so that the voice's working copy stays in
// registers. Private to the voice.
#pragma once

#include <algorithm>
#include <cstdint>

#include "synth/voice.h"
#include "synth/voice_state.h"

namespace pelundario::voice_internal {

constexpr double SawtoothSlope = 0.2885714285714286;  // 6363 / 22050 per phase unit
constexpr double TriangleSlope = 0.5771428571428572;  // 6363 / 11025 per phase unit
constexpr double TriangleGain = 1.41;
constexpr int TriangleStep = 1378;       // phase units per level of the stepped triangle
constexpr double QuarterCycle = 11025;   // phase units: the triangle starts at 0 and falls
constexpr double HalfCycle = 22050;      // phase units
constexpr int WrapUnits = 44100;         // integer form of the phase wrap
constexpr int SteppedTriangleFrom = 56;  // tones 56..63 step their phase
constexpr int FirstSilentTone = 96;      // tones from here on have no oscillator
constexpr int NoiseBits = 15;            // register width

// Clocks the register times (>= 1) times and gives the last feedback bit.
// The bits fed back within a run of at most 15 - tap clocks depend only on
// the register at the run's start, so a run is computed in one go.
[[gnu::always_inline]] inline int clockNoise(int mode, int times, VoiceState& s) {
  const int tap = mode == 1 ? 6 : 1;
  const int run = NoiseBits - tap;
  uint32_t reg = mode != s.noiseMode ? Voice::NoiseStart : s.noiseLfsr;
  int feedback = 0;
  while (times > 0) {
    const int n = std::min(times, run);
    const uint32_t bits = (reg ^ (reg >> tap)) & ((1u << n) - 1);
    reg = (reg >> n) | (bits << (NoiseBits - n));
    feedback = static_cast<int>(bits >> (n - 1)) & 1;
    times -= n;
  }
  s.noiseLfsr = static_cast<uint16_t>(reg);
  s.noiseMode = static_cast<uint8_t>(mode);
  return feedback;
}

// The oscillator families as the render loop sees them; each gets a loop
// of its own, so the tone is decoded once per run of samples, not per sample.
// KeyUp is any tone while its key stays up: only the phase moves, and every
// sample is 0.
enum class Wave { Pulse, Saw, Triangle, SteppedTriangle, Noise, None, KeyUp };

// What a tone means to its oscillator.
struct Oscillator {
  Wave wave = Wave::None;
  double threshold = 0;     // phase units (a whole number): pulses are low up to here
  int noiseMode = 0;        // 0 long, 1 short
  double noiseRate = 0;     // Hz of the register clock
  int noiseWraps = 0;       // whole phase wraps in one sample's noiseRate
  double noiseWrapped = 0;  // phase units: noiseWraps x 44100
};

// Advances the noise phase and clocks the register once for every wrap, as
// subtracting 44100 while the phase is above it would. Every such
// subtraction is exact in doubles, so the same rest is found by taking the
// rate's whole wraps off at once and then at most one more.
[[gnu::always_inline]] inline double noise(const Oscillator& o, VoiceState& s) {
  s.noisePhase += o.noiseRate;
  if (s.noisePhase > Voice::PhaseWrap) {
    double rest = s.noisePhase - o.noiseWrapped;
    int clocks = o.noiseWraps;
    if (rest > Voice::PhaseWrap) {
      rest -= Voice::PhaseWrap;
      ++clocks;
    }
    while (rest <= 0) {  // only if rounding put the phase on a whole wrap
      rest += Voice::PhaseWrap;
      --clocks;
    }
    s.noisePhase = rest;
    s.noiseLevel = static_cast<int16_t>(clockNoise(o.noiseMode, clocks, s) != 0 ? -Voice::Amplitude
                                                                                : Voice::Amplitude);
  }
  return s.noiseLevel;
}

inline Oscillator oscillatorFor(uint8_t tone) {
  const int n = tone & 15;
  Oscillator o;
  if (tone >= FirstSilentTone) return o;
  switch (toneKind(tone)) {
    case PulseFraction:
      o.wave = Wave::Pulse;
      o.threshold = WrapUnits / (n + 2);
      break;
    case PulseSixteenths:
      o.wave = Wave::Pulse;
      o.threshold = WrapUnits * (n + 1) / 16;
      break;
    case Sawtooth:
      o.wave = Wave::Saw;
      break;
    case Triangle:
      o.wave = tone >= SteppedTriangleFrom ? Wave::SteppedTriangle : Wave::Triangle;
      break;
    default:  // NoiseLong, NoiseShort
      o.wave = Wave::Noise;
      o.noiseMode = toneKind(tone) == NoiseShort ? 1 : 0;
      o.noiseRate = Voice::NoiseRateTable[n];
      o.noiseWraps = static_cast<int>(o.noiseRate / Voice::PhaseWrap);
      o.noiseWrapped = o.noiseWraps * Voice::PhaseWrap;
      break;
  }
  return o;
}

// The raw value r of one sample, the same for both sides.
template <Wave W>
[[gnu::always_inline]] inline double oscillate(VoiceState& s, const Oscillator& o) {
  if constexpr (W == Wave::Pulse) {
    return s.phase <= o.threshold ? -Voice::Amplitude : Voice::Amplitude;
  } else if constexpr (W == Wave::Saw) {
    return truncate(2 * (Voice::Amplitude - s.phase * SawtoothSlope));
  } else if constexpr (W == Wave::Triangle || W == Wave::SteppedTriangle) {
    double g = s.phase;
    if constexpr (W == Wave::SteppedTriangle) g = (truncate(g) / TriangleStep) * TriangleStep;
    g += QuarterCycle;
    if (g > Voice::PhaseWrap) g -= Voice::PhaseWrap;
    const double v = g < HalfCycle ? Voice::Amplitude - g * TriangleSlope
                                   : -(Voice::Amplitude - (g - HalfCycle) * TriangleSlope);
    return truncate(v * TriangleGain);
  } else if constexpr (W == Wave::Noise) {
    return noise(o, s);
  } else {
    return 0;
  }
}

}  // namespace pelundario::voice_internal
