// The sequencer half of the sound engine: resets and the interpreter that
// runs a channel's program entries until one takes time.
#include <algorithm>

#include "music/sound_engine.h"

namespace pelundario {

namespace {

// Hz of note numbers 0..109, 440 x 2^((n - 57) / 12) to six decimals.
constexpr double PitchTable[110] = {
    16.351598,   17.323914,   18.354048,   19.445436,   20.601722,   21.826764,   23.124651,
    24.499715,   25.956544,   27.500000,   29.135235,   30.867706,   32.703196,   34.647829,
    36.708096,   38.890873,   41.203445,   43.653529,   46.249303,   48.999429,   51.913087,
    55.000000,   58.270470,   61.735413,   65.406391,   69.295658,   73.416192,   77.781746,
    82.406889,   87.307058,   92.498606,   97.998859,   103.826174,  110.000000,  116.540940,
    123.470825,  130.812783,  138.591315,  146.832384,  155.563492,  164.813778,  174.614116,
    184.997211,  195.997718,  207.652349,  220.000000,  233.081881,  246.941651,  261.625565,
    277.182631,  293.664768,  311.126984,  329.627557,  349.228231,  369.994423,  391.995436,
    415.304698,  440.000000,  466.163762,  493.883301,  523.251131,  554.365262,  587.329536,
    622.253967,  659.255114,  698.456463,  739.988845,  783.990872,  830.609395,  880.000000,
    932.327523,  987.766603,  1046.502261, 1108.730524, 1174.659072, 1244.507935, 1318.510228,
    1396.912926, 1479.977691, 1567.981744, 1661.218790, 1760.000000, 1864.655046, 1975.533205,
    2093.004522, 2217.461048, 2349.318143, 2489.015870, 2637.020455, 2793.825851, 2959.955382,
    3135.963488, 3322.437581, 3520.000000, 3729.310092, 3951.066410, 4186.009045, 4434.922096,
    4698.636287, 4978.031740, 5274.040911, 5587.651703, 5919.910763, 6271.926976, 6644.875161,
    7040.000000, 7458.620184, 7902.132820, 8372.018090, 8869.844191,
};

constexpr int HighestNote = 100;                      // notes above sound as this one
constexpr double SamplesPerTempoTick = 1058400000.0;  // 44100 x 60 x 100 x 4
constexpr int TicksPerWhole = 192;
constexpr int FallbackTempo = 12000;         // 120 beats per minute x 100
constexpr int VibratoDelayUnit = 882;        // samples per 1/50 second
constexpr int VibratoStartCountdown = 1750;  // samples
constexpr double VibratoDepthUnit = 0.0005;  // Hz per sample
constexpr double SweepUnit = 0.0004;         // Hz per sample
constexpr double FilterUnit = 0.01;
constexpr double SustainUnit = 0.00040812162024283236;  // (p x 0.5)^2 x this = p^2 / 9801
constexpr double AttackUnit = 1.0306101521283646e-8;    // p^3 x this = (p / 99)^3 / 100
constexpr double DecayUnit = 0.00001;                   // per sample
constexpr int LastLoopLevel = LoopLevels - 1;           // reaching it ends the channel
// A tied note's gate outlasts the note by this much. While the tie holds
// the key the gate cannot release it anyway, so the margin only shows when
// a rest follows the tied note: the gate still runs for these samples into
// the rest, and a stepped triangle (tone 56) stays silent until it ends
// instead of holding its level after the rest's first sample. Kept, because
// it is audible.
constexpr double TiedGateMargin = 3;  // samples

// Time-free entries one step may run before the channel is given up; a sane
// program needs a few dozen, a hostile nest of loops could need 99^4.
constexpr int MaxEntriesPerStep = 1 << 16;

void keyUpAndStop(Channel& c) {
  c.keyOn = 0;
  c.playing = 0;
}

// True when the stretch from loopPoint to the end holds a Note or Rest entry.
bool loopedPartTakesTime(const Channel& c) {
  for (int pc = c.loopPoint; pc >= 0 && pc + 1 < ProgramSize; pc += 2) {
    const uint8_t op = c.program[pc];
    if (op == EndProgram) return false;
    if (op < Transpose) return true;
  }
  return false;
}

}  // namespace

void SoundEngine::resetEnvelope(int channel) {
  if (channel < 0 || channel >= EngineChannelCount) return;
  static_cast<ChannelEnvelope&>(channels_[channel]) = ChannelEnvelope{};
}

void SoundEngine::resetChannel(int channel) {
  if (channel < 0 || channel >= EngineChannelCount) return;
  static_cast<ChannelStart&>(channels_[channel]) = ChannelStart{};
  channels_[channel].playing = 1;
  stepChannel(channel);
}

void SoundEngine::resetAllChannels() {
  for (int i = 0; i < ChannelCount; ++i) resetChannel(i);
}

double SoundEngine::noteDuration(int channel, int ticks) const {
  if (channel < 0 || channel >= EngineChannelCount) return 0;
  int tempo = channels_[channel].tempo;
  if (tempo == 0 && channel != 0) tempo = channels_[0].tempo;
  // The compiler never gives channel 0 a tempo of 0; should one appear, it
  // plays at 120 beats per minute rather than for ever.
  if (tempo <= 0) tempo = FallbackTempo;
  return ticks * SamplesPerTempoTick / (static_cast<double>(tempo) * TicksPerWhole);
}

double SoundEngine::notePitch(int note, int detune) {
  // Below the table's first note every pitch is note 0's.
  if (note < 0) return PitchTable[0];
  note = std::min(note, HighestNote);
  const int cents = (note + 100) * 100 + detune;
  int index = cents / 100 - 100;
  const int remainder = cents % 100;
  if (index < 0) return PitchTable[0];
  index = std::min(index, 108);
  const double upper = PitchTable[index + 1];
  return upper - (upper - PitchTable[index]) * (100 - remainder) * 0.01;
}

void SoundEngine::stepChannel(int channel) {
  if (channel < 0 || channel >= EngineChannelCount) return;
  Channel& c = channels_[channel];
  if (c.playing == 0) return;
  c.tie = 0;
  for (int budget = MaxEntriesPerStep; budget > 0; --budget) {
    // Compiled programs always end in 255; a position off the buffer reads as that end.
    const bool inside = c.pc >= 0 && c.pc + 1 < ProgramSize;
    const uint8_t op = inside ? c.program[c.pc] : static_cast<uint8_t>(EndProgram);
    const uint8_t p = inside ? c.program[c.pc + 1] : 0;
    const int here = c.pc;
    c.pc += 2;
    if (op < Transpose) {
      if (op == Rest) {
        c.keyOn = 0;
        c.timeLeft += noteDuration(channel, p);
        return;
      }
      c.baseFrequency = notePitch(op + c.transpose, c.detune);
      if (c.keyOn == 0) {
        c.keyOn = 1;
        c.envelopeRestart = 1;
        c.sweepOffset = 0;
        c.vibratoOffset = 0;
        c.vibratoStep = c.vibratoDepth;
        c.vibratoCountdown = VibratoStartCountdown;
        c.vibratoDelayLeft = static_cast<uint32_t>(c.vibratoDelay);
      }
      c.timeLeft += noteDuration(channel, p);
      c.gateLeft = c.tie == 1 ? c.timeLeft + TiedGateMargin : c.gate * c.timeLeft * 0.125;
      ++c.noteCount;
      return;
    }
    switch (op) {
      case Transpose:
        c.transpose = static_cast<int8_t>(p);
        break;
      case VolumeStep:
        c.volume = p == 1 ? std::min<int8_t>(c.volume + 1, 15) : std::max<int8_t>(c.volume - 1, 0);
        break;
      case Filter:
        c.filterCoefficient = (p + 1) * FilterUnit;
        break;
      case TempoFraction:
        c.tempo = c.tempo - c.tempo % 100 + p;
        break;
      case Pan:
        c.pan = p;
        break;
      case VibratoDelay:
        c.vibratoDelay = p * VibratoDelayUnit;
        break;
      case LoopBreak: {
        const int d = c.loopDepth;
        if (d >= 1 && d < LoopLevels && c.loopPass[d] == c.loopCount[d] - 1) {
          c.pc = c.loopEnd[d] + 2;
          c.loopDepth = d - 1;
        }
        break;
      }
      case LoopEnd: {
        const int d = c.loopDepth;
        if (d < 1 || d >= LoopLevels) {
          keyUpAndStop(c);
          return;
        }
        ++c.loopPass[d];
        if (c.loopPass[d] < p) {
          c.loopCount[d] = p;
          c.loopEnd[d] = here;
          c.pc = c.loopStart[d] + 2;
        } else {
          c.loopDepth = d - 1;
        }
        break;
      }
      case LoopStart: {
        const int d = c.loopDepth + 1;
        if (d > LastLoopLevel) {
          keyUpAndStop(c);
          return;
        }
        c.loopDepth = d;
        c.loopStart[d] = here;
        c.loopPass[d] = 0;
        c.loopCount[d] = 255;
        if (d == LastLoopLevel) {
          keyUpAndStop(c);
          return;
        }
        break;
      }
      case VibratoDepth:
        c.vibratoDepth = p * VibratoDepthUnit;
        if (c.vibratoDepth == 0) c.vibratoOffset = 0;
        break;
      case Sweep:
        c.sweepRate = static_cast<int8_t>(p) * SweepUnit;
        if (c.sweepRate == 0) c.sweepOffset = 0;
        break;
      case Tone:
        c.tone = p;
        break;
      case Detune:
        c.detune = static_cast<int8_t>(p);
        break;
      case LoopPoint:
        c.loopPoint = here;
        break;
      case Tie:
        c.tie = 1;
        break;
      case Gate:
        c.gate = static_cast<int8_t>(p);
        break;
      case SustainLevel:
        c.sustainLevel = (p * 0.5) * (p * 0.5) * SustainUnit;
        break;
      case DecayRate:
        c.decayRate = p * DecayUnit;
        break;
      case AttackRate:
        c.attackRate = p * p * p * AttackUnit;
        break;
      case Volume:
        c.volume = static_cast<int8_t>(p);
        break;
      case Tempo:
        c.tempo = p * 100;
        break;
      case EndChannel:
        keyUpAndStop(c);
        return;
      default:  // EndProgram
        c.keyOn = 0;
        c.loopDepth = 0;
        // A looped part without a note or rest would wrap for ever without
        // taking time, so such a program ends here instead.
        if (c.noteCount == 0 || !loopedPartTakesTime(c)) {
          c.playing = 0;
          return;
        }
        ++c.noteCount;
        c.pc = c.loopPoint;
        break;
    }
  }
  keyUpAndStop(c);
}

}  // namespace pelundario
