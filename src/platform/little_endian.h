// Little-endian integers in byte buffers, the byte order of the BMP and WAV
// files the game reads and writes.
#pragma once

#include <cstdint>
#include <vector>

namespace pelundario::platform {

inline void put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

inline void put32(std::vector<uint8_t>& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

inline uint32_t read16(const uint8_t* at) {
  return at[0] | (at[1] << 8);
}

inline uint32_t read32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace pelundario::platform
