#include "synth/mixer.h"

#include <cassert>
#include <cstring>

namespace pelundario {

namespace {

// Two's-complement addition that wraps like the 16-bit sum it stands for.
int16_t wrapAdd(int16_t a, int b) {
  return static_cast<int16_t>(
      static_cast<uint16_t>(static_cast<uint16_t>(a) + static_cast<uint16_t>(b)));
}

}  // namespace

void Mixer::mixBlock(int16_t* buffer, size_t byteLength) {
  assert(byteLength <= sizeof(channelScratch_));
  const size_t samples = byteLength / 2;
  std::memset(buffer, 0, samples * 2);
  const int channels = engine_.mixedChannelCount();
  for (int channel = 0; channel < channels; ++channel) {
    voice_.renderChannel(channel, channelScratch_.data(), byteLength);
    const double gain = engine_.channel(channel).mixGain;
    if (gain == 1.0) {
      // x * 1.0 truncates to x for every 16-bit x: the same sum, cheaper.
      for (size_t i = 0; i < samples; ++i) buffer[i] = wrapAdd(buffer[i], channelScratch_[i]);
    } else {
      for (size_t i = 0; i < samples; ++i) {
        buffer[i] = wrapAdd(buffer[i], static_cast<int>(channelScratch_[i] * gain));
      }
    }
  }
  // With masterGain 1.0 this pass would change no sample, so it is compiled out.
  if constexpr (masterGain != 1.0) {
    for (size_t i = 0; i < samples; ++i) {
      buffer[i] = static_cast<int16_t>(static_cast<int>(buffer[i] * masterGain));
    }
  }
}

}  // namespace pelundario
