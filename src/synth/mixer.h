// Mixes the eight channels (and in versus the extra four) into one output block: each channel renders its
// whole block through the voice before the next starts, and the samples are
// summed with 16-bit wrap-around (an overflow clicks; it never saturates).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "music/sound_engine.h"
#include "platform/platform.h"
#include "synth/voice.h"

namespace pelundario {

class Mixer {
 public:
  static constexpr double masterGain = 1.0;

  explicit Mixer(SoundEngine& engine) : engine_(engine), voice_(engine) {}

  // Fills byteLength bytes (at most one block, platform::BlockBytes) with the
  // mix of channels 0..7, stepping every channel's sequencer on the way.
  void mixBlock(int16_t* buffer, size_t byteLength);

 private:
  SoundEngine& engine_;
  Voice voice_;
  std::array<int16_t, platform::BlockFrames * 2> channelScratch_{};
};

}  // namespace pelundario
