// Writes mixed sound as a plain WAV file: 16-bit stereo PCM at 44100 Hz,
// the canonical 44-byte header, little-endian. Used for --wav and the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelundario {

// The whole file in memory; empty when the data would not fit a WAV's 32-bit
// size fields. samples holds frames x 2 values, left first.
std::vector<uint8_t> encodeWav(const int16_t* samples, size_t frames);

// Writes encodeWav's bytes to path. False when encoding or writing fails.
bool writeWav(const std::string& path, const int16_t* samples, size_t frames);

}  // namespace pelundario
