/*
 * Builds a PNG in memory. Pixels become rows with a filter byte in front, the rows go into stored
 * blocks inside a zlib stream, and chunk frames that stream between the header and the end mark.
 * Two checksums cover different things: Adler-32 the raw rows, CRC-32 the chunk.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <string>

namespace pelundario::assets {
namespace {

constexpr size_t StoredBlockMax = 65535;  // bytes per stored deflate block

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  put32(out, static_cast<uint32_t>(body.size()));
  std::vector<uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  // The CRC covers the type and the body but not the length, so typed holds just those two.
  put32(out, crc32(typed.data(), typed.size()));
}

}  // namespace

uint32_t crc32(const uint8_t* data, size_t length, uint32_t crc) {
  // Inverting on the way in and out lets a caller pass an earlier result as crc to go on with the
  // next piece of data.
  crc = ~crc;
  for (size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

uint32_t adler32(const uint8_t* data, size_t length) {
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < length; ++i) {
    a = (a + data[i]) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

std::vector<uint8_t> encodePngRgba(const std::vector<uint32_t>& pixels, int width, int height) {
  std::vector<uint8_t> raw;  // filter byte 0, then RGBA per row
  raw.reserve(static_cast<size_t>(height) * (1 + 4 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
      raw.push_back(static_cast<uint8_t>(p >> 24));
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};  // deflate, 32 KiB window, no preset dictionary
  // A stored block's length field has 16 bits, so longer data is split: a 256-pixel icon has 256 *
  // 1025 = 262400 bytes and takes five blocks. The at == 0 test still gives one empty final block
  // when there are no rows.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min(StoredBlockMax, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    // Length and then its complement, low byte first, unlike the big-endian fields that put32
    // writes.
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
    if (last) break;
  }
  put32(z, adler32(raw.data(), raw.size()));

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filter 0, no interlace
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

}  // namespace pelundario::assets
