// The voice written out sample by sample, straight on the channel record and
// without any of the shortcuts the real one takes (working copies, runs per
// wave, held envelopes, bulk noise clocks and countdowns). Tests compare the
// real voice with it sample for sample.
#pragma once

#include <algorithm>
#include <cstdint>

#include "music/sound_engine.h"
#include "synth/voice.h"

namespace pelundario::test {

// For each frame, renderChannel takes a raw stereo sample, moves the pitch and the envelope on,
// writes the scaled pair and then counts down the note, calling the sequencer when its time is up.
// A pitch or note change is therefore heard from the next frame on. All state lives in the
// engine's channel record, so a call continues where the last one ended, and a voice to compare
// with needs an engine of its own.
class ReferenceVoice {
 public:
  explicit ReferenceVoice(SoundEngine& engine) : engine_(engine) {}

  void renderChannel(int channel, int16_t* buffer, int frames) {
    Channel& c = engine_.channel(channel);
    for (int f = 0; f < frames; ++f) {
      const StereoSample s = generateSample(c);
      c.sweepOffset += c.sweepRate;
      if (c.vibratoDelayLeft > 0) --c.vibratoDelayLeft;
      if (c.vibratoDelayLeft == 0) {
        c.vibratoOffset += c.vibratoStep;
        --c.vibratoCountdown;
        if (c.vibratoCountdown <= 0) {
          // The step turns round every 3500 samples, so a full swing takes 7000, about 6.3 a
          // second at 44100.
          c.vibratoCountdown = 3500;
          c.vibratoStep = -c.vibratoStep;
        }
      }
      c.frequency = (c.sweepOffset + c.baseFrequency) + c.vibratoOffset;
      if (c.frequency < 0) c.frequency = 0;
      if (c.frequency > 20000) c.frequency = 20000;
      const double e = stepEnvelope(c, c.envelopeRestart != 0);
      c.envelopeRestart = 0;
      buffer[2 * f] =
          static_cast<int16_t>(static_cast<int>(s.left * Voice::VolumeTable[c.volume] * e));
      buffer[2 * f + 1] =
          static_cast<int16_t>(static_cast<int>(s.right * Voice::VolumeTable[c.volume] * e));
      if (c.playing != 0) {
        c.timeLeft -= 1;
        c.gateLeft -= 1;
        if (c.gateLeft < 1 && c.tie == 0) {
          c.keyOn = 0;
          // This tone is held at its gate's end instead of silenced: with a frequency of 0 the
          // phase stands still and the wave keeps its level. It has to come after the frequency is
          // worked out above, and is repeated each frame until the gate reopens or a tie is set.
          if (c.tone == 56) {
            c.frequency = 0;
            c.keyOn = 1;
          }
        }
        if (c.timeLeft < 1) engine_.stepChannel(channel);
      }
    }
  }

 private:
  static StereoSample generateSample(Channel& c) {
    // The phase runs on while the key is off; the filter and the noise below stand still.
    c.phase += c.frequency;
    if (c.phase >= 44100) c.phase -= 44100;
    if (c.keyOn == 0) return {};
    const int n = c.tone % 16;
    double r = 0;
    if (c.tone < 16) {
      r = c.phase <= 44100 / (n + 2) ? -6363 : 6363;
    } else if (c.tone < 32) {
      // The low part is n + 1 sixteenths of the cycle. With n = 15 the limit is 44100, which the
      // phase stays below, so tone 31 is a constant level.
      r = c.phase <= 44100 * (n + 1) / 16 ? -6363 : 6363;
    } else if (c.tone < 48) {
      r = static_cast<int>(2 * (6363 - c.phase * 0.2885714285714286));
    } else if (c.tone < 64) {
      double g = c.phase;
      if (c.tone >= 56) g = (static_cast<int>(g) / 1378) * 1378;
      g += 11025;
      if (g > 44100) g -= 44100;
      const double v =
          g < 22050 ? 6363 - g * 0.5771428571428572 : -(6363 - (g - 22050) * 0.5771428571428572);
      r = static_cast<int>(v * 1.41);
    } else if (c.tone < 96) {
      c.noisePhase += Voice::NoiseRateTable[n];
      while (c.noisePhase > 44100) {
        c.noisePhase -= 44100;
        c.noiseLevel = stepNoiseLfsr(c.tone < 80 ? 0 : 1, c) == 1 ? -6363 : 6363;
      }
      r = c.noiseLevel;
    }
    c.filterLeft += (r - c.filterLeft) * c.filterCoefficient;
    c.filterRight += (r - c.filterRight) * c.filterCoefficient;
    // Panning scales the stored filter state, not just the output, so it feeds into the next
    // sample's filtering too.
    c.filterLeft = c.filterLeft * Voice::PanTable[c.pan];
    c.filterRight =
        c.filterRight * Voice::PanTable[std::min<int>(static_cast<uint8_t>(16 - c.pan), 15)];
    return {static_cast<int16_t>(static_cast<int>(c.filterLeft)),
            static_cast<int16_t>(static_cast<int>(c.filterRight))};
  }

  static double stepEnvelope(Channel& c, bool restart) {
    if (restart) {
      c.envelopeLevel = 0;
      c.envelopePhase = Attack;
    }
    if (c.tone >= 48 && c.tone < 64) {
      c.envelopeLevel = 1.0;
      return 1.0;
    }
    if (c.envelopePhase == Attack) {
      c.envelopeLevel += c.attackRate;
      // The phase changes only once the level passes 1.0. With a rate of 0.5 the levels are 0.5,
      // 1.0 and 1.0 again, and only the third sample switches to Decay.
      if (c.envelopeLevel > 1.0) {
        c.envelopeLevel = 1.0;
        c.envelopePhase = Decay;
      }
    } else if (c.envelopePhase == Decay) {
      c.envelopeLevel -= c.decayRate;
      if (c.envelopeLevel < c.sustainLevel) {
        c.envelopeLevel = c.sustainLevel;
        c.envelopePhase = Sustain;
      }
    }
    return c.envelopeLevel;
  }

  static int stepNoiseLfsr(int mode, Channel& c) {
    // A change of mode restarts the register from its top bit alone.
    uint16_t reg = mode != c.noiseMode ? 16384 : c.noiseLfsr;
    const int feedback = (reg & 1) ^ ((mode == 1 ? reg >> 6 : reg >> 1) & 1);
    reg = static_cast<uint16_t>((reg >> 1) | (feedback << 14));
    c.noiseLfsr = reg;
    c.noiseMode = static_cast<uint8_t>(mode);
    return feedback;
  }

  SoundEngine& engine_;
};

}  // namespace pelundario::test
