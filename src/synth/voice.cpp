#include "synth/voice.h"

#include <algorithm>
#include <cassert>

#include "synth/oscillator.h"
#include "synth/voice_state.h"

namespace pelundario {

namespace {

using namespace voice_internal;

constexpr uint8_t HoldingTone = 56;      // the triangle that holds its level after its gate
constexpr int VibratoHalfPeriod = 3500;  // samples
constexpr double CountLimit = 4503599627370496.0;  // 2^52 samples: counts stay whole below it

// The helpers below are forced inline, like the oscillators, so that the
// working copy's fields never need an address.

// Filter coefficient and pan gains as one run of samples uses them.
struct Stage {
  double coefficient;
  double leftGain;
  double rightGain;

  static Stage of(const VoiceParams& p) {
    assert(p.pan <= 15);
    // 16 - pan is taken as a byte: pan 0 gives 16, which the limit turns into 15.
    const uint8_t rightIndex = static_cast<uint8_t>(16 - p.pan);
    return {p.filterCoefficient, Voice::PanTable[p.pan],
            Voice::PanTable[std::min<uint8_t>(rightIndex, 15)]};
  }
};

template <Wave W>
[[gnu::always_inline]] inline StereoSample generate(VoiceState& s, const Oscillator& o,
                                                    const Stage& g) {
  s.phase += s.frequency;
  if (s.phase >= Voice::PhaseWrap) s.phase -= Voice::PhaseWrap;
  if (W == Wave::KeyUp || s.keyOn == 0) return {};

  const double r = oscillate<W>(s, o);
  s.filterLeft += (r - s.filterLeft) * g.coefficient;
  s.filterRight += (r - s.filterRight) * g.coefficient;
  // The panned value is the filter's state: the pan gain sits inside the
  // feedback loop on purpose, which also lowers the cut-off off centre.
  s.filterLeft *= g.leftGain;
  s.filterRight *= g.rightGain;
  return {static_cast<int16_t>(truncate(s.filterLeft)),
          static_cast<int16_t>(truncate(s.filterRight))};
}

StereoSample generateAny(VoiceState& s, const VoiceParams& p) {
  const Oscillator o = oscillatorFor(p.tone);
  const Stage stage = Stage::of(p);
  switch (o.wave) {
    case Wave::Pulse:
      return generate<Wave::Pulse>(s, o, stage);
    case Wave::Saw:
      return generate<Wave::Saw>(s, o, stage);
    case Wave::Triangle:
      return generate<Wave::Triangle>(s, o, stage);
    case Wave::SteppedTriangle:
      return generate<Wave::SteppedTriangle>(s, o, stage);
    case Wave::Noise:
      return generate<Wave::Noise>(s, o, stage);
    default:
      return generate<Wave::None>(s, o, stage);
  }
}

[[gnu::always_inline]] inline double envelope(VoiceState& s, const VoiceParams& p, bool restart) {
  if (restart) {
    s.envelopeLevel = 0;
    s.envelopePhase = Attack;
  }
  if (toneKind(p.tone) == Triangle) {
    s.envelopeLevel = 1.0;
    return 1.0;
  }
  switch (s.envelopePhase) {
    case Attack:
      s.envelopeLevel += p.attackRate;
      if (s.envelopeLevel > 1.0) {
        s.envelopeLevel = 1.0;
        s.envelopePhase = Decay;
      }
      break;
    case Decay:
      s.envelopeLevel -= p.decayRate;
      if (s.envelopeLevel < p.sustainLevel) {
        s.envelopeLevel = p.sustainLevel;
        s.envelopePhase = Sustain;
      }
      break;
    default:
      break;
  }
  return s.envelopeLevel;
}

// Counts one sample off a playing channel's note (releasing the key at the
// gate's end); true when the sequencer is due to step.
[[gnu::always_inline]] inline bool noteTimeUsedUp(VoiceState& s, const VoiceParams& p) {
  s.timeLeft -= 1;
  s.gateLeft -= 1;
  if (s.gateLeft < 1 && p.tie == 0) {
    if (p.tone == HoldingTone) {
      s.frequency = 0;
      s.keyOn = 1;
    } else {
      s.keyOn = 0;
    }
  }
  return s.timeLeft < 1;
}

// Whether the envelope can change during a run. It is held when one more
// step would leave it as it is: a triangle at 1.0, the sustain phase, or a
// decay of 0 that has not fallen below the sustain level (x - 0.0 == x).
enum class Envelope { Moving, Held };

Envelope envelopeOf(const VoiceState& s, const VoiceParams& p) {
  if (s.envelopeRestart != 0) return Envelope::Moving;
  if (toneKind(p.tone) == Triangle)
    return s.envelopeLevel == 1.0 ? Envelope::Held : Envelope::Moving;
  if (s.envelopePhase == Sustain) return Envelope::Held;
  if (s.envelopePhase == Decay && p.decayRate == 0 && !(s.envelopeLevel < p.sustainLevel)) {
    return Envelope::Held;
  }
  return Envelope::Moving;
}

// Samples until x, counted down by one per sample, falls below 1 (at least 1).
size_t samplesUntilBelowOne(double x) {
  return x < 2 ? 1 : static_cast<size_t>(x - 1) + 1;
}

// Renders frames from f on until the block ends, the sequencer is due (then
// stepDue is set) or a moving envelope changes phase; returns the frame
// reached.
template <Wave W, Envelope E>
size_t renderRun(VoiceState& state, const VoiceParams& p, int16_t* buffer, size_t f, size_t frames,
                 bool& stepDue) {
  // A local copy, so that the fields stay in registers even where the run
  // is not inlined into its caller.
  VoiceState s = state;
  const Oscillator o = oscillatorFor(p.tone);
  const Stage stage = Stage::of(p);
  assert(p.volume >= 0 && p.volume <= 15);
  const double gain = Voice::VolumeTable[p.volume];
  const int8_t entryPhase = s.envelopePhase;
  const bool restartAtEntry = s.envelopeRestart != 0;

  // While both counters are at least 1 before each decrement, counting them
  // down one by one is exact, so the run can take them down at once after its
  // last sample: it then ends where the gate ends or the step falls due. A
  // released gate keeps falling below 0, where single steps round, and the
  // tone-56 hold acts on every sample: those count sample by sample.
  const size_t start = f;
  size_t end = frames;
  const bool counted = p.playing != 0 && p.tone != HoldingTone && s.timeLeft >= 1 &&
                       s.gateLeft >= 1 && s.timeLeft < CountLimit && s.gateLeft < CountLimit;
  if (counted) {
    end = std::min(
        end, f + std::min(samplesUntilBelowOne(s.timeLeft), samplesUntilBelowOne(s.gateLeft)));
  }
  while (f < end) {
    const StereoSample sample = generate<W>(s, o, stage);

    // Sweep and vibrato run on every sample, also while the key is up.
    s.sweepOffset += p.sweepRate;
    if (s.vibratoDelayLeft > 0) --s.vibratoDelayLeft;
    if (s.vibratoDelayLeft == 0) {
      s.vibratoOffset += s.vibratoStep;
      if (--s.vibratoCountdown <= 0) {
        s.vibratoCountdown = VibratoHalfPeriod;
        s.vibratoStep = -s.vibratoStep;
      }
    }
    s.frequency = std::clamp((s.sweepOffset + p.baseFrequency) + s.vibratoOffset, 0.0,
                             Voice::FrequencyCeiling);

    double e = s.envelopeLevel;
    if constexpr (E == Envelope::Moving) {
      e = envelope(s, p, s.envelopeRestart != 0);
      s.envelopeRestart = 0;
    }
    if constexpr (W == Wave::KeyUp) {
      // 0 x gain x level truncates to 0 for every level.
      buffer[2 * f] = 0;
      buffer[2 * f + 1] = 0;
    } else {
      buffer[2 * f] = static_cast<int16_t>(truncate(sample.left * gain * e));
      buffer[2 * f + 1] = static_cast<int16_t>(truncate(sample.right * gain * e));
    }
    ++f;

    if (!counted && p.playing != 0 && noteTimeUsedUp(s, p)) {
      stepDue = true;
      state = s;
      return f;
    }
    if constexpr (E == Envelope::Moving) {
      if (restartAtEntry || s.envelopePhase != entryPhase) break;
    }
  }
  if (counted) {
    const double samples = static_cast<double>(f - start);
    s.timeLeft -= samples;
    s.gateLeft -= samples;
    if (s.gateLeft < 1 && p.tie == 0) s.keyOn = 0;
    stepDue = s.timeLeft < 1;
  }
  state = s;
  return f;
}

template <Envelope E>
size_t renderRunWith(Wave wave, VoiceState& s, const VoiceParams& p, int16_t* buffer, size_t f,
                     size_t frames, bool& stepDue) {
  switch (wave) {
    case Wave::Pulse:
      return renderRun<Wave::Pulse, E>(s, p, buffer, f, frames, stepDue);
    case Wave::Saw:
      return renderRun<Wave::Saw, E>(s, p, buffer, f, frames, stepDue);
    case Wave::Triangle:
      return renderRun<Wave::Triangle, E>(s, p, buffer, f, frames, stepDue);
    case Wave::SteppedTriangle:
      return renderRun<Wave::SteppedTriangle, E>(s, p, buffer, f, frames, stepDue);
    case Wave::Noise:
      return renderRun<Wave::Noise, E>(s, p, buffer, f, frames, stepDue);
    case Wave::KeyUp:
      return renderRun<Wave::KeyUp, E>(s, p, buffer, f, frames, stepDue);
    default:
      return renderRun<Wave::None, E>(s, p, buffer, f, frames, stepDue);
  }
}

size_t renderRunOf(VoiceState& s, const VoiceParams& p, int16_t* buffer, size_t f, size_t frames,
                   bool& stepDue) {
  // A key that is up stays up for the run unless the holding tone's gate
  // ends in it, which presses the key again. Most channels spend most of
  // their time like this, between notes or stopped.
  const bool keyStaysUp = s.keyOn == 0 && p.tone != HoldingTone;
  const Wave wave = keyStaysUp ? Wave::KeyUp : oscillatorFor(p.tone).wave;
  if (envelopeOf(s, p) == Envelope::Held) {
    return renderRunWith<Envelope::Held>(wave, s, p, buffer, f, frames, stepDue);
  }
  return renderRunWith<Envelope::Moving>(wave, s, p, buffer, f, frames, stepDue);
}

}  // namespace

// The single-sample entry points run the same code as the render loop, on
// a copy of the record that is written back.

StereoSample Voice::generateSample(Channel& c) {
  VoiceState s = VoiceState::of(c);
  const StereoSample sample = generateAny(s, VoiceParams::of(c));
  s.storeTo(c);
  return sample;
}

double Voice::stepEnvelope(Channel& c, bool restart) {
  VoiceState s = VoiceState::of(c);
  const double level = envelope(s, VoiceParams::of(c), restart);
  s.storeTo(c);
  return level;
}

int Voice::stepNoiseLfsr(int mode, Channel& c) {
  VoiceState s = VoiceState::of(c);
  const int feedback = clockNoise(mode, 1, s);
  s.storeTo(c);
  return feedback;
}

bool Voice::countDown(int channel) {
  Channel& c = engine_.channel(channel);
  if (c.playing == 0) return false;
  VoiceState s = VoiceState::of(c);
  const bool due = noteTimeUsedUp(s, VoiceParams::of(c));
  s.storeTo(c);
  if (due) engine_.stepChannel(channel);
  return due;
}

void Voice::renderChannel(int channel, int16_t* buffer, size_t byteLength) {
  Channel& shared = engine_.channel(channel);
  VoiceState s = VoiceState::of(shared);
  VoiceParams p = VoiceParams::of(shared);
  const size_t frames = byteLength / 4;
  size_t f = 0;
  while (f < frames) {
    bool stepDue = false;
    f = renderRunOf(s, p, buffer, f, frames, stepDue);
    if (stepDue) {
      s.storeTo(shared);
      engine_.stepChannel(channel);
      s = VoiceState::of(shared);
      p = VoiceParams::of(shared);
    }
  }
  s.storeTo(shared);
}

}  // namespace pelundario
