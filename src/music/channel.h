// One of the eight sound channels: its compiled program with position and
// loop stack, its tempo and sound parameters (set by the sequencer), its
// note timing and the state of its voice. The compiler, the sequencer, the
// voice and the mixer all work on these records.
#pragma once

#include <array>
#include <cstdint>

namespace pelundario {

constexpr int ChannelCount = 8;
// The channels a game song plays on; the effects take the ones after them.
constexpr int MusicChannels = 4;
// Versus adds four more, for the right board's effects, so that neither
// player's sounds cut off the other's. The one-player game never starts
// them, and the mixer leaves them out until one has played.
constexpr int ExtraEffectChannels = 4;
constexpr int EngineChannelCount = ChannelCount + ExtraEffectChannels;
constexpr int ProgramSize = 2048;  // bytes per ChannelProgram
constexpr int LoopLevels = 6;      // slot 0 is "no loop"; 1..4 usable

// First bytes of the two-byte program entries.
enum ProgramOp : uint8_t {
  Rest = 0,  // 1..232 are Note entries: the byte is the note number
  Transpose = 233,
  VolumeStep = 234,
  Filter = 235,
  TempoFraction = 236,
  Pan = 237,
  VibratoDelay = 238,
  LoopBreak = 239,
  LoopEnd = 240,
  LoopStart = 241,
  VibratoDepth = 242,
  Sweep = 243,
  Tone = 244,
  Detune = 245,
  LoopPoint = 246,
  Tie = 247,
  Gate = 248,
  SustainLevel = 249,
  DecayRate = 250,
  AttackRate = 251,
  Volume = 252,
  Tempo = 253,
  EndChannel = 254,
  EndProgram = 255,
};

enum EnvelopePhase : int8_t { Attack = 0, Decay = 1, Sustain = 2 };

// A channel record in three parts, so that a channel start cannot forget a
// field: a start assigns a default-built ChannelStart (whose values are the
// reset values), the envelope restarts by assigning a default-built
// ChannelEnvelope, and ChannelKept holds what a start leaves alone. A new
// field goes into the part whose rule it follows.

// The envelope, as resetEnvelope gives it back.
struct ChannelEnvelope {
  double attackRate = 1.0;  // per sample
  double decayRate = 0;     // per sample
  double sustainLevel = 0;
  uint8_t envelopeRestart = 1;
  double envelopeLevel = 0;
  int8_t envelopePhase = Attack;

  bool operator==(const ChannelEnvelope&) const = default;
};

// Everything resetChannel sets, at the value it sets (playing aside: a start
// sets it to 1, while a record never started is stopped).
struct ChannelStart : ChannelEnvelope {
  uint8_t tone = 0;
  int8_t transpose = 0;
  int32_t tempo = 16500;  // beats per minute x 100 plus hundredths
  uint8_t playing = 0;
  int32_t noteCount = 0;
  double timeLeft = 0;  // samples
  uint8_t tie = 0;
  double gateLeft = 0;                          // samples
  int8_t gate = 8;                              // eighths
  int8_t detune = 0;                            // hundredths of a semitone
  int8_t volume = 13;                           // 0..15
  int32_t pc = 0;                               // byte offset into program
  int32_t loopPoint = 0;                        // byte offset
  std::array<int32_t, LoopLevels> loopStart{};  // byte offsets
  std::array<int32_t, LoopLevels> loopPass{};
  int32_t loopDepth = 0;
  uint32_t vibratoDelayLeft = 0;  // samples
  int32_t vibratoDelay = 0;       // samples
  uint16_t noiseLfsr = 0x4000;
  uint8_t noiseMode = 0;
  double sweepRate = 0;          // Hz per sample
  double vibratoDepth = 0;       // Hz per sample
  double vibratoStep = 0;        // Hz per sample
  double vibratoOffset = 0;      // Hz
  int32_t vibratoCountdown = 0;  // samples
  uint8_t pan = 8;               // 1 left .. 15 right
  double filterCoefficient = 0.85;

  bool operator==(const ChannelStart&) const = default;
};

// What a channel start leaves alone: the program buffer and the loop ends
// it found, the channel-text flag, and the voice's running state, which
// carries on into the next note (the filter and phase have no clicks).
struct ChannelKept {
  uint8_t keyOn = 0;
  uint8_t* program = nullptr;                 // ProgramSize bytes, owned by the engine
  std::array<int32_t, LoopLevels> loopEnd{};  // byte offsets
  std::array<uint8_t, LoopLevels> loopCount{};
  uint8_t textOwned = 0;
  double phase = 0;          // 0 <= phase < 44100
  double baseFrequency = 0;  // Hz
  double frequency = 0;      // Hz
  double sweepOffset = 0;    // Hz
  double noisePhase = 0;
  int16_t noiseLevel = 0;
  double filterLeft = 0;
  double filterRight = 0;
  double mixGain = 1.0;

  bool operator==(const ChannelKept&) const = default;
};

struct Channel : ChannelStart, ChannelKept {};

}  // namespace pelundario
