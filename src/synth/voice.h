// The chip-style voice of the eight channels: turns one Channel's parameters
// into 16-bit stereo samples (pulse, sawtooth, triangle, shift-register
// noise, filter, pan, volume and envelope) and keeps the channel's note time,
// stepping its sequencer when a note's time is used up. Runs only on the
// thread that mixes; allocates nothing and makes no system call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "music/channel.h"
#include "music/sound_engine.h"

namespace pelundario {

// Two signed 16-bit samples, left first.
struct StereoSample {
  int16_t left = 0;
  int16_t right = 0;
};

// The tone's high nibble; the low nibble is the kind's variant.
enum VoiceKind : uint8_t {
  PulseFraction = 0,
  PulseSixteenths = 1,
  Sawtooth = 2,
  Triangle = 3,
  NoiseLong = 4,
  NoiseShort = 5,
};

class Voice {
 public:
  // Gain of volume 0..15: 0, then 2^((v - 15) / 2) to six decimals (3 dB steps).
  static constexpr std::array<double, 16> VolumeTable = {
      0.0,      0.007813, 0.011049, 0.015625, 0.022097, 0.031250, 0.044194, 0.062500,
      0.088388, 0.125000, 0.176777, 0.250000, 0.353553, 0.500000, 0.707107, 1.000000,
  };
  // Constant-power pan gain: 1.0 at 0, cos((i - 1) pi / 28) for 1..15, six decimals.
  static constexpr std::array<double, 16> PanTable = {
      1.0,      1.0,      0.993712, 0.974928, 0.943883, 0.900969, 0.846724, 0.781831,
      0.707107, 0.623490, 0.532032, 0.433884, 0.330279, 0.222521, 0.111964, 0.0,
  };
  // Hz: 1789772.5 over the sixteen NTSC noise periods (4 .. 4068 CPU cycles),
  // six decimals with halves rounded up.
  static constexpr std::array<double, 16> NoiseRateTable = {
      447443.125,   223721.5625,  111860.78125, 55930.390625, 27965.195313, 18643.463542,
      13982.597656, 11186.078125, 8860.259901,  7046.348425,  4709.927632,  3523.174213,
      2348.782808,  1761.587106,  879.927483,   439.963741,
  };

  static constexpr int Amplitude = 6363;
  static constexpr double PhaseWrap = 44100;         // phase units per cycle
  static constexpr double FrequencyCeiling = 20000;  // Hz
  static constexpr uint16_t NoiseStart = 16384;      // only bit 14 set

  explicit Voice(SoundEngine& engine) : engine_(engine) {}

  // Fills byteLength / 4 frames of the channel, one sample of channel state
  // per frame, calling the sequencer whenever the note's time runs out.
  void renderChannel(int channel, int16_t* buffer, size_t byteLength);

  // The oscillator, filter and pan stage for one sample.
  static StereoSample generateSample(Channel& c);
  // The envelope level for one sample; one phase acts per call.
  static double stepEnvelope(Channel& c, bool restart);
  // Clocks the noise register once (mode 0 long, 1 short); the feedback bit.
  static int stepNoiseLfsr(int mode, Channel& c);
  // The note-time countdown after one sample: gate release (tone 56 holds
  // its level instead) and the sequencer step when the time is used up.
  // True when it stepped the sequencer.
  bool countDown(int channel);

 private:
  SoundEngine& engine_;
};

}  // namespace pelundario
