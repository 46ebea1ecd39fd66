// Encodes 0xAARRGGBB pixels as an RGBA PNG with uncompressed (stored)
// deflate blocks, so it needs no compression library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pelundario::assets {

std::vector<uint8_t> encodePngRgba(const std::vector<uint32_t>& pixels, int width, int height);

uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc = 0);
uint32_t adler32(const uint8_t* data, size_t length);

}  // namespace pelundario::assets
