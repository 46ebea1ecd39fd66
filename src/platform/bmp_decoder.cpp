// Decodes BMP files: 1-, 4- and 8-bit palettes, 16- and 32-bit pixels (plain
// or with channel masks) and 24-bit pixels, bottom-up or top-down. The header
// is checked first, so that a file claiming a picture far larger than itself
// is refused before anything is allocated for it. Colours come out as SDL's
// loader gave them when the game used it: a channel of n bits is widened to 8
// as value x 255 / (2^n - 1) rounded down (5-bit 31 is 255, 16 is 131), alpha
// is dropped, never blended.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "platform/little_endian.h"
#include "platform/platform.h"

namespace pelundario::platform {
namespace {

constexpr long FileHeaderBytes = 14;
constexpr int MaxSide = 8192;  // px, far beyond any picture of the game
// The most pixels a picture may have: a slot never shows more than the
// whole screen, so anything larger is memory for pixels never drawn (eight
// 8192 x 8192 pictures would take 2 GB). Long tile strips stay possible.
constexpr uint64_t MaxPixels = uint64_t{ScreenWidth} * ScreenHeight;  // px
constexpr uint32_t CoreHeaderBytes = 12;
constexpr uint32_t Uncompressed = 0, BitFields = 3;
constexpr size_t LargestInfoHeader = 124;  // BITMAPV5HEADER
// Enough of the file's start for the largest headers and a full palette.
constexpr size_t LargestPrefix = FileHeaderBytes + LargestInfoHeader + 256 * 4;  // bytes
// The largest file worth reading: a picture of MaxPixels 32-bit pixels,
// each of up to MaxSide rows padded by up to 3 bytes, behind the largest
// headers and a full 256-colour palette.
constexpr size_t MaxBmpBytes = LargestPrefix + MaxPixels * 4 + size_t{MaxSide} * 3;  // bytes

bool isInfoHeaderSize(uint32_t size) {
  // BITMAPINFOHEADER and its later extensions (V2, V3, V4, V5).
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// What the headers say about the stored picture.
struct BmpLayout {
  uint64_t pixelOffset = 0;  // bytes from the file's start
  uint32_t infoSize = 0;     // bytes
  int width = 0;             // px
  int height = 0;            // px
  bool topDown = false;
  uint32_t bitsPerPixel = 0;
  uint32_t compression = Uncompressed;
  uint32_t coloursUsed = 0;  // palette entries named by the header; 0: all
  uint64_t rowBytes = 0;     // stored bytes per row, padded to 4

  // Where the stored pixels end, in bytes from the file's start.
  uint64_t dataEnd() const { return pixelOffset + rowBytes * static_cast<uint64_t>(height); }
};

// True when the file of fileSize bytes, whose first got bytes are at header,
// is a plain BMP whose stored pixels fit inside it. Only uncompressed and
// bit-field pictures pass: a run-length picture can claim any size from a
// few bytes, so its size says nothing about the file.
// tooManyPixels tells a picture refused for its size from a broken one.
bool headerIsSane(const uint8_t* header, size_t got, uint64_t fileSize, BmpLayout& layout,
                  bool& tooManyPixels) {
  tooManyPixels = false;
  constexpr size_t InfoEnd = FileHeaderBytes + 40;
  if (got < FileHeaderBytes + 12) return false;
  if (header[0] != 'B' || header[1] != 'M') return false;

  BmpLayout l;
  l.pixelOffset = read32(header + 10);
  l.infoSize = read32(header + 14);
  int64_t width = 0;
  int64_t height = 0;
  if (l.infoSize == CoreHeaderBytes) {  // the old core header: 16-bit sizes
    width = read16(header + 18);
    height = read16(header + 20);
    l.bitsPerPixel = read16(header + 24);
  } else if (isInfoHeaderSize(l.infoSize) && got >= InfoEnd) {
    width = static_cast<int32_t>(read32(header + 18));
    const int32_t storedHeight = static_cast<int32_t>(read32(header + 22));
    height = std::llabs(storedHeight);  // negative: top-down
    l.topDown = storedHeight < 0;
    l.bitsPerPixel = read16(header + 28);
    l.compression = read32(header + 30);
    l.coloursUsed = read32(header + 46);
  } else {
    return false;
  }
  if (width < 1 || width > MaxSide || height < 1 || height > MaxSide) return false;
  if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > MaxPixels) {
    tooManyPixels = true;
    return false;
  }
  if (l.compression != Uncompressed && l.compression != BitFields) return false;
  if (l.bitsPerPixel != 1 && l.bitsPerPixel != 4 && l.bitsPerPixel != 8 && l.bitsPerPixel != 16 &&
      l.bitsPerPixel != 24 && l.bitsPerPixel != 32) {
    return false;
  }
  if (l.pixelOffset < static_cast<uint64_t>(FileHeaderBytes + l.infoSize)) return false;
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);
  l.rowBytes = (static_cast<uint64_t>(width) * l.bitsPerPixel + 31) / 32 * 4;
  if (l.dataEnd() > fileSize) return false;
  layout = l;
  return true;
}

// One colour channel of a packed pixel, widened to 8 bits over the whole
// range; channels wider than 8 bits keep their top 8.
struct ChannelMask {
  uint32_t mask = 0;
  int shift = 0;  // of the lowest mask bit
  int bits = 0;

  explicit ChannelMask(uint32_t m) : mask(m) {
    if (m == 0) return;
    while (((m >> shift) & 1) == 0) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1) != 0) ++bits;
  }
  uint32_t expand(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t value = (pixel & mask) >> shift;
    if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
    return value * 255 / ((1u << bits) - 1);
  }
};

// Decodes the pixels of a file whose used part ends at l.dataEnd(): the bytes
// before the pixels (with palette or masks, even where they reach into the
// pixels) are in head, and rowAt(r) gives the r-th stored row (nullptr when
// it cannot be read), so that a file need not sit in memory beside its
// picture. False for a palette index past the palette, or headers that point
// past the data.
template <typename RowAt>
bool decodePixels(const uint8_t* head, const BmpLayout& l, RowAt rowAt, Image& image) {
  const uint64_t dataEnd = l.dataEnd();
  const uint64_t infoEnd = FileHeaderBytes + l.infoSize;
  std::vector<uint32_t> palette;
  uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};  // 32-bit default
  if (l.bitsPerPixel <= 8) {
    const uint32_t most = 1u << l.bitsPerPixel;
    const uint32_t count = l.coloursUsed == 0 ? most : l.coloursUsed;
    if (count > most) return false;
    const uint32_t entryBytes = l.infoSize == CoreHeaderBytes ? 3 : 4;  // blue, green, red
    if (infoEnd + uint64_t{count} * entryBytes > dataEnd) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = head + infoEnd + i * entryBytes;
      palette.push_back(static_cast<uint32_t>(e[2]) << 16 | e[1] << 8 | e[0]);
    }
  } else if (l.bitsPerPixel == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;  // 5-5-5
  }
  // The three masks follow the 40-byte header, where the later headers
  // hold them; only 16- and 32-bit pictures use them.
  if (l.compression == BitFields && (l.bitsPerPixel == 16 || l.bitsPerPixel == 32)) {
    constexpr uint64_t MasksAt = FileHeaderBytes + 40;
    if (MasksAt + 12 > dataEnd) return false;
    for (int i = 0; i < 3; ++i) masks[i] = read32(head + MasksAt + 4 * i);
  }
  const ChannelMask red(masks[0]), green(masks[1]), blue(masks[2]);

  image.width = l.width;
  image.height = l.height;
  image.pixels.resize(static_cast<size_t>(l.width) * static_cast<size_t>(l.height));
  for (int storedRow = 0; storedRow < l.height; ++storedRow) {
    const uint8_t* row = rowAt(storedRow);
    if (row == nullptr) return false;
    const int y = l.topDown ? storedRow : l.height - 1 - storedRow;
    uint32_t* out = image.pixels.data() + static_cast<size_t>(y) * l.width;
    for (int x = 0; x < l.width; ++x) {
      switch (l.bitsPerPixel) {
        case 1:
        case 4:
        case 8: {
          const int bit = x * static_cast<int>(l.bitsPerPixel);
          const uint32_t index =
              (row[bit / 8] >> (8 - l.bitsPerPixel - bit % 8)) & ((1u << l.bitsPerPixel) - 1);
          if (index >= palette.size()) return false;
          out[x] = palette[index];
          break;
        }
        case 24: {
          const uint8_t* p = row + 3 * x;
          out[x] = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
          break;
        }
        default: {
          const uint32_t p = l.bitsPerPixel == 16 ? read16(row + 2 * x) : read32(row + 4 * x);
          out[x] = red.expand(p) << 16 | green.expand(p) << 8 | blue.expand(p);
          break;
        }
      }
    }
  }
  return true;
}

}  // namespace

bool decodeBmp(const std::string& path, Image& out) {
  // Opened with a bound and only when regular: a FIFO or device in a
  // picture's place must not hang the loading screen.
  int fd = -1;
  uint64_t size = 0;
  const ReadResult opened = openRegularFile(path, MaxBmpBytes, fd, size);
  if (opened != ReadResult::Ok) {
    // A missing picture is simply not drawn; a refused one gets a word.
    if (opened != ReadResult::CannotOpen)
      std::fprintf(stderr, "pelundario: %s\n", describeRead(opened, path, MaxBmpBytes).c_str());
    return false;
  }
  const auto readAt = [fd](uint8_t* to, size_t count, uint64_t offset) {
    return readFileAt(fd, to, count, offset);
  };
  // The headers, palette and masks come before the pixels in any file a
  // program writes, so this prefix holds them; the rows are read one by one.
  std::vector<uint8_t> head(static_cast<size_t>(std::min<uint64_t>(size, LargestPrefix)));
  BmpLayout layout;
  bool tooManyPixels = false;
  bool ok = readAt(head.data(), head.size(), 0) &&
            headerIsSane(head.data(), head.size(), size, layout, tooManyPixels);
  if (tooManyPixels) {
    std::fprintf(stderr, "pelundario: %s has more pixels than the %d x %d screen; not read\n",
                 path.c_str(), ScreenWidth, ScreenHeight);
  }
  Image image;
  if (ok) {
    try {
      std::vector<uint8_t> stored(static_cast<size_t>(layout.rowBytes));
      const auto rowAt = [&](int r) -> const uint8_t* {
        const uint64_t at = layout.pixelOffset + layout.rowBytes * static_cast<uint64_t>(r);
        return readAt(stored.data(), stored.size(), at) ? stored.data() : nullptr;
      };
      ok = decodePixels(head.data(), layout, rowAt, image);
    } catch (const std::bad_alloc&) {
      ok = false;  // as a damaged picture: not drawn
    }
  }
  ::close(fd);
  if (!ok) return false;
  out = std::move(image);
  return true;
}

bool decodeBmp(const uint8_t* data, size_t size, Image& out) {
  if (data == nullptr || size > MaxBmpBytes) return false;
  BmpLayout layout;
  bool tooManyPixels = false;
  if (!headerIsSane(data, size, size, layout, tooManyPixels)) return false;
  const auto rowAt = [&](int r) {
    return data + layout.pixelOffset + layout.rowBytes * static_cast<uint64_t>(r);
  };
  Image image;
  try {
    if (!decodePixels(data, layout, rowAt, image)) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  out = std::move(image);
  return true;
}

}  // namespace pelundario::platform
