// The voice's working copy of a channel: the fields it changes on every
// sample and the parameters only the sequencer changes. A block is rendered
// on such a copy so that the fields stay in registers; the channel record is
// brought up to date around each sequencer step and at the block's end.
// Private to the voice.
#pragma once

#include <cstdint>

#include "music/channel.h"

namespace pelundario::voice_internal {

// Truncation toward zero, as every conversion to a sample does.
inline int truncate(double value) {
  return static_cast<int>(value);
}

inline int toneKind(uint8_t tone) {
  return tone >> 4;
}

// What the voice changes on every sample.
struct VoiceState {
  double phase, frequency, sweepOffset, vibratoStep, vibratoOffset, noisePhase;
  double filterLeft, filterRight, envelopeLevel, timeLeft, gateLeft;
  uint32_t vibratoDelayLeft;
  int32_t vibratoCountdown;
  int16_t noiseLevel;
  uint16_t noiseLfsr;
  uint8_t noiseMode, keyOn, envelopeRestart;
  int8_t envelopePhase;

  // Designated, so that the compiler checks the order against the fields.
  static VoiceState of(const Channel& c) {
    return {.phase = c.phase,
            .frequency = c.frequency,
            .sweepOffset = c.sweepOffset,
            .vibratoStep = c.vibratoStep,
            .vibratoOffset = c.vibratoOffset,
            .noisePhase = c.noisePhase,
            .filterLeft = c.filterLeft,
            .filterRight = c.filterRight,
            .envelopeLevel = c.envelopeLevel,
            .timeLeft = c.timeLeft,
            .gateLeft = c.gateLeft,
            .vibratoDelayLeft = c.vibratoDelayLeft,
            .vibratoCountdown = c.vibratoCountdown,
            .noiseLevel = c.noiseLevel,
            .noiseLfsr = c.noiseLfsr,
            .noiseMode = c.noiseMode,
            .keyOn = c.keyOn,
            .envelopeRestart = c.envelopeRestart,
            .envelopePhase = c.envelopePhase};
  }
  void storeTo(Channel& c) const {
    c.phase = phase;
    c.frequency = frequency;
    c.sweepOffset = sweepOffset;
    c.vibratoStep = vibratoStep;
    c.vibratoOffset = vibratoOffset;
    c.noisePhase = noisePhase;
    c.filterLeft = filterLeft;
    c.filterRight = filterRight;
    c.envelopeLevel = envelopeLevel;
    c.timeLeft = timeLeft;
    c.gateLeft = gateLeft;
    c.vibratoDelayLeft = vibratoDelayLeft;
    c.vibratoCountdown = vibratoCountdown;
    c.noiseLevel = noiseLevel;
    c.noiseLfsr = noiseLfsr;
    c.noiseMode = noiseMode;
    c.keyOn = keyOn;
    c.envelopeRestart = envelopeRestart;
    c.envelopePhase = envelopePhase;
  }
};

// What only the sequencer changes: constant between two of its steps.
struct VoiceParams {
  double attackRate, decayRate, sustainLevel, baseFrequency, sweepRate, filterCoefficient;
  uint8_t tone, playing, tie, pan;
  int8_t volume;

  static VoiceParams of(const Channel& c) {
    return {.attackRate = c.attackRate,
            .decayRate = c.decayRate,
            .sustainLevel = c.sustainLevel,
            .baseFrequency = c.baseFrequency,
            .sweepRate = c.sweepRate,
            .filterCoefficient = c.filterCoefficient,
            .tone = c.tone,
            .playing = c.playing,
            .tie = c.tie,
            .pan = c.pan,
            .volume = c.volume};
  }
};

}  // namespace pelundario::voice_internal
