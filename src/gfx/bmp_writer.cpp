/*
 * Builds a BMP file in memory and hands it to the platform layer to write. encodeBmp24 settles all
 * sizes first, then appends the two headers and the pixel rows in file order; an empty result is
 * its only sign of failure, and writeBmp24 relies on that.
 */
#include "gfx/bmp_writer.h"

#include "platform/little_endian.h"
#include "platform/platform.h"

namespace pelundario {
namespace {

using platform::put16;
using platform::put32;

constexpr uint32_t FileHeaderBytes = 14;
constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint32_t PixelOffset = FileHeaderBytes + InfoHeaderBytes;
constexpr int32_t PixelsPerMetre = 2835;  // 72 dpi, what most tools write

}  // namespace

// pixels must hold width * height values, top row first and without gaps between rows.
std::vector<uint8_t> encodeBmp24(const uint32_t* pixels, int width, int height) {
  std::vector<uint8_t> out;
  if (pixels == nullptr || width <= 0 || height <= 0) return out;
  // Rounds up to a multiple of four: width 5 needs 15 bytes and gets 16, leaving one byte of
  // padding. The 64-bit arithmetic keeps large sizes from wrapping before the limit is tested.
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
  const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(height);
  if (imageBytes + PixelOffset > 0x7FFFFFFF) return out;

  out.reserve(PixelOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  put32(out, static_cast<uint32_t>(PixelOffset + imageBytes));
  put32(out, 0);  // reserved
  put32(out, PixelOffset);

  put32(out, InfoHeaderBytes);
  put32(out, static_cast<uint32_t>(width));
  put32(out, static_cast<uint32_t>(height));  // positive: bottom-up
  put16(out, 1);                              // planes
  put16(out, 24);                             // bits per pixel
  put32(out, 0);                              // BI_RGB
  put32(out, static_cast<uint32_t>(imageBytes));
  put32(out, PixelsPerMetre);
  put32(out, PixelsPerMetre);
  put32(out, 0);  // colours used
  put32(out, 0);  // important colours

  const size_t padding = static_cast<size_t>(rowBytes - static_cast<uint64_t>(width) * 3);
  // The last picture row goes out first, matching the positive height in the header.
  for (int y = height - 1; y >= 0; --y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      out.push_back(static_cast<uint8_t>(row[x]));        // blue
      out.push_back(static_cast<uint8_t>(row[x] >> 8));   // green
      out.push_back(static_cast<uint8_t>(row[x] >> 16));  // red
    }
    out.insert(out.end(), padding, 0);
  }
  return out;
}

bool writeBmp24(const std::string& path, const uint32_t* pixels, int width, int height) {
  const std::vector<uint8_t> bytes = encodeBmp24(pixels, width, height);
  // A refused picture stops here, before the path is touched.
  return !bytes.empty() && platform::writeFile(path, bytes.data(), bytes.size());
}

}  // namespace pelundario
