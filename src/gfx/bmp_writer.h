// Writes 0x00RRGGBB pictures as plain BMP files: uncompressed, 24 bits per
// pixel, bottom-up rows padded to four bytes, the form every BMP reader
// accepts. Used for screenshots and for the generated game pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelundario {

// The whole file in memory. Empty when width or height is not positive or
// the picture would not fit a BMP's 32-bit size fields.
std::vector<uint8_t> encodeBmp24(const uint32_t* pixels, int width, int height);

// Writes encodeBmp24's bytes to path. False when encoding or writing fails.
bool writeBmp24(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace pelundario
