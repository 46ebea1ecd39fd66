#include "synth/voice.h"

#include <algorithm>
#include <cassert>

namespace pelundario {

namespace {

constexpr double SawtoothSlope = 0.2885714285714286;  // 6363 / 22050 per phase unit
constexpr double TriangleSlope = 0.5771428571428572;  // 6363 / 11025 per phase unit
constexpr double TriangleGain = 1.41;
constexpr int TriangleStep = 1378;       // phase units per level of the stepped triangle
constexpr double QuarterCycle = 11025;   // phase units: the triangle starts at 0 and falls
constexpr double HalfCycle = 22050;      // phase units
constexpr int WrapUnits = 44100;         // integer form of the phase wrap
constexpr int SteppedTriangleFrom = 56;  // tones 56..63 step their phase
constexpr uint8_t HoldingTone = 56;      // the triangle that holds its level after its gate
constexpr int VibratoHalfPeriod = 3500;  // samples
constexpr int FirstTone = 96;            // tones from here on have no oscillator

int toneKind(uint8_t tone) { return tone >> 4; }

// Truncation toward zero, as every conversion to a sample does.
int truncate(double value) { return static_cast<int>(value); }

double oscillator(Channel& c) {
  const int n = c.tone & 15;
  if (c.tone >= FirstTone) return 0;
  switch (toneKind(c.tone)) {
    case PulseFraction: {
      const int threshold = WrapUnits / (n + 2);
      return c.phase <= threshold ? -Voice::Amplitude : Voice::Amplitude;
    }
    case PulseSixteenths: {
      const int threshold = WrapUnits * (n + 1) / 16;
      return c.phase <= threshold ? -Voice::Amplitude : Voice::Amplitude;
    }
    case Sawtooth:
      return truncate(2 * (Voice::Amplitude - c.phase * SawtoothSlope));
    case Triangle: {
      double g = c.phase;
      if (c.tone >= SteppedTriangleFrom) g = (truncate(g) / TriangleStep) * TriangleStep;
      g += QuarterCycle;
      if (g > Voice::PhaseWrap) g -= Voice::PhaseWrap;
      const double v = g < HalfCycle ? Voice::Amplitude - g * TriangleSlope
                                     : -(Voice::Amplitude - (g - HalfCycle) * TriangleSlope);
      return truncate(v * TriangleGain);
    }
    default: {  // NoiseLong, NoiseShort
      const int mode = toneKind(c.tone) == NoiseShort ? 1 : 0;
      c.noisePhase += Voice::NoiseRateTable[n];
      while (c.noisePhase > Voice::PhaseWrap) {
        c.noisePhase -= Voice::PhaseWrap;
        c.noiseLevel = static_cast<int16_t>(Voice::stepNoiseLfsr(mode, c) != 0 ? -Voice::Amplitude
                                                                               : Voice::Amplitude);
      }
      return c.noiseLevel;
    }
  }
}

}  // namespace

StereoSample Voice::generateSample(Channel& c) {
  c.phase += c.frequency;
  if (c.phase >= PhaseWrap) c.phase -= PhaseWrap;
  if (c.keyOn == 0) return {};

  const double r = oscillator(c);
  c.filterLeft += (r - c.filterLeft) * c.filterCoefficient;
  c.filterRight += (r - c.filterRight) * c.filterCoefficient;

  assert(c.pan <= 15);
  // The panned value is the filter's state: the pan gain sits inside the
  // feedback loop on purpose, which also lowers the cut-off off centre.
  const uint8_t rightIndex = static_cast<uint8_t>(16 - c.pan);
  c.filterLeft *= PanTable[c.pan];
  c.filterRight *= PanTable[std::min<uint8_t>(rightIndex, 15)];
  return {static_cast<int16_t>(truncate(c.filterLeft)),
          static_cast<int16_t>(truncate(c.filterRight))};
}

double Voice::stepEnvelope(Channel& c, bool restart) {
  if (restart) {
    c.envelopeLevel = 0;
    c.envelopePhase = Attack;
  }
  if (toneKind(c.tone) == Triangle) {
    c.envelopeLevel = 1.0;
    return 1.0;
  }
  switch (c.envelopePhase) {
    case Attack:
      c.envelopeLevel += c.attackRate;
      if (c.envelopeLevel > 1.0) {
        c.envelopeLevel = 1.0;
        c.envelopePhase = Decay;
      }
      break;
    case Decay:
      c.envelopeLevel -= c.decayRate;
      if (c.envelopeLevel < c.sustainLevel) {
        c.envelopeLevel = c.sustainLevel;
        c.envelopePhase = Sustain;
      }
      break;
    default:
      break;
  }
  return c.envelopeLevel;
}

int Voice::stepNoiseLfsr(int mode, Channel& c) {
  const uint16_t reg = mode != c.noiseMode ? NoiseStart : c.noiseLfsr;
  const int tap = mode == 1 ? 6 : 1;
  const int feedback = (reg ^ (reg >> tap)) & 1;
  c.noiseLfsr = static_cast<uint16_t>((reg >> 1) | (feedback << 14));
  c.noiseMode = static_cast<uint8_t>(mode);
  return feedback;
}

bool Voice::countDown(int channel) {
  Channel& c = engine_.channel(channel);
  if (c.playing == 0) return false;
  c.timeLeft -= 1;
  c.gateLeft -= 1;
  if (c.gateLeft < 1 && c.tie == 0) {
    if (c.tone == HoldingTone) {
      c.frequency = 0;
      c.keyOn = 1;
    } else {
      c.keyOn = 0;
    }
  }
  if (!(c.timeLeft < 1)) return false;
  engine_.stepChannel(channel);
  return true;
}

void Voice::renderChannel(int channel, int16_t* buffer, size_t byteLength) {
  Channel& c = engine_.channel(channel);
  const size_t frames = byteLength / 4;
  for (size_t f = 0; f < frames; ++f) {
    const StereoSample s = generateSample(c);

    // Sweep and vibrato run on every sample, also while the key is up.
    c.sweepOffset += c.sweepRate;
    if (c.vibratoDelayLeft > 0) --c.vibratoDelayLeft;
    if (c.vibratoDelayLeft == 0) {
      c.vibratoOffset += c.vibratoStep;
      if (--c.vibratoCountdown <= 0) {
        c.vibratoCountdown = VibratoHalfPeriod;
        c.vibratoStep = -c.vibratoStep;
      }
    }
    c.frequency = std::clamp((c.sweepOffset + c.baseFrequency) + c.vibratoOffset, 0.0,
                             FrequencyCeiling);

    const double e = stepEnvelope(c, c.envelopeRestart != 0);
    c.envelopeRestart = 0;
    assert(c.volume >= 0 && c.volume <= 15);
    const double gain = VolumeTable[c.volume];
    buffer[2 * f] = static_cast<int16_t>(truncate(s.left * gain * e));
    buffer[2 * f + 1] = static_cast<int16_t>(truncate(s.right * gain * e));

    countDown(channel);
  }
}

}  // namespace pelundario
