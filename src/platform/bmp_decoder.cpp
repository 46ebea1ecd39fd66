// Decodes BMP files with SDL's loader. The file is read with a bound, and the
// header is checked here first, so that a file claiming a picture far larger
// than itself is refused before SDL allocates anything for it.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {
namespace {

constexpr size_t FileHeaderBytes = 14;
constexpr size_t LargestInfoHeader = 124;  // BITMAPV5HEADER
constexpr int MaxSide = 8192;              // px, far beyond any picture of the game
// The largest file worth reading: a MaxSide x MaxSide picture of 32-bit
// pixels behind the largest headers and a full 256-colour palette.
constexpr size_t MaxBmpBytes =
    FileHeaderBytes + LargestInfoHeader + 256 * 4 + size_t{MaxSide} * MaxSide * 4;  // bytes

uint32_t read16(const uint8_t* at) {
  return at[0] | (at[1] << 8);
}
uint32_t read32(const uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

bool isInfoHeaderSize(uint32_t size) {
  // BITMAPINFOHEADER and its later extensions (V2, V3, V4, V5).
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// True when the bytes are a plain BMP whose stored pixels fit inside them.
// Only uncompressed and bit-field pictures pass: a run-length picture can
// claim any size from a few bytes, so its size says nothing about the file.
bool headerIsSane(const uint8_t* data, size_t size) {
  if (size < FileHeaderBytes + 12) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  const uint8_t* info = data + FileHeaderBytes;

  const uint64_t pixelOffset = read32(data + 10);
  const uint32_t infoSize = read32(info);
  int64_t width = 0;
  int64_t height = 0;
  uint32_t bitsPerPixel = 0;
  uint32_t compression = 0;
  if (infoSize == 12) {  // the old core header: 16-bit sizes
    width = read16(info + 4);
    height = read16(info + 6);
    bitsPerPixel = read16(info + 10);
  } else if (isInfoHeaderSize(infoSize) && size >= FileHeaderBytes + 40) {
    width = static_cast<int32_t>(read32(info + 4));
    height = std::llabs(static_cast<int32_t>(read32(info + 8)));  // negative: top-down
    bitsPerPixel = read16(info + 14);
    compression = read32(info + 16);
  } else {
    return false;
  }
  if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) return false;
  constexpr uint32_t Uncompressed = 0, BitFields = 3;
  if (compression != Uncompressed && compression != BitFields) return false;
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
      bitsPerPixel != 24 && bitsPerPixel != 32) {
    return false;
  }
  if (pixelOffset < static_cast<uint64_t>(FileHeaderBytes + infoSize)) return false;
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  return pixelOffset + rowBytes * static_cast<uint64_t>(height) <= size;
}

}  // namespace

bool decodeBmp(const std::string& path, Image& out) {
  std::vector<uint8_t> bytes;
  const ReadResult read = readFile(path, bytes, MaxBmpBytes);
  if (read != ReadResult::Ok) {
    // A missing picture is simply not drawn; a refused one gets a word.
    if (read != ReadResult::CannotOpen)
      std::fprintf(stderr, "pelundario: %s\n", describeRead(read, path, MaxBmpBytes).c_str());
    return false;
  }
  return decodeBmp(bytes.data(), bytes.size(), out);
}

bool decodeBmp(const uint8_t* data, size_t size, Image& out) {
  if (data == nullptr || size > MaxBmpBytes || !headerIsSane(data, size)) return false;
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (stream == nullptr) return false;
  SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);  // closes the stream
  if (loaded == nullptr) return false;

  // Converted straight into the picture's own pixels: no second surface.
  Image image;
  image.width = loaded->w;
  image.height = loaded->h;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
      image.pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGB888);
  // A plain copy: any alpha in the file is dropped, never blended.
  bool ok = target != nullptr && SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE) == 0 &&
            SDL_BlitSurface(loaded, nullptr, target, nullptr) == 0;
  SDL_FreeSurface(target);
  SDL_FreeSurface(loaded);
  if (!ok) return false;
  for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
  out = std::move(image);
  return true;
}

}  // namespace pelundario::platform
