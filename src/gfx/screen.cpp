/*
 * Turns drawing calls into clipped records and keeps the picture slots they draw from. The draw
 * functions check the slot and the source, cut the target down to the buffer and hand the composer
 * a record; finished pixels are asked for when something must read them, such as a present. A
 * record may still wait when its slot is about to change, so loading, keeping and releasing go
 * through changingSlot first, which settles the composer.
 */
#include "gfx/screen.h"

#include <algorithm>

namespace pelundario {
namespace {

constexpr int BufferWidth = platform::ScreenWidth;    // px
constexpr int BufferHeight = platform::ScreenHeight;  // px
constexpr uint32_t RgbBits = 0xFFFFFF;

constexpr int FontCell = 16;  // px, square glyph cells of a font sheet
constexpr size_t MaxTextBytes = 256;
constexpr char LineFeed = '\n';

bool validSlot(int slot) {
  return slot >= 0 && slot < SlotCount;
}

// The part of a w x h rectangle at (x, y) that lies inside the back buffer,
// with how far its top-left corner moved in. Wide arithmetic, so that no
// position or size can overflow.
struct Clipped {
  int dstX, dstY, skipX, skipY, width, height;
  bool empty() const { return width <= 0 || height <= 0; }
};

// For x = -10 and w = 30 the columns 0 to 19 remain: dstX is 0, skipX 10 and width 20. A rectangle
// wholly outside, or with a size of zero or less, comes back all zero, which empty() reports.
Clipped clipToBuffer(int x, int y, int w, int h) {
  const int64_t x0 = std::max<int64_t>(x, 0);
  const int64_t y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{x} + w, BufferWidth);
  const int64_t y1 = std::min<int64_t>(int64_t{y} + h, BufferHeight);
  if (x0 >= x1 || y0 >= y1) return {0, 0, 0, 0, 0, 0};
  return {static_cast<int>(x0),     static_cast<int>(y0),      static_cast<int>(x0 - x),
          static_cast<int>(y0 - y), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

}  // namespace

Screen::Screen(platform::Display& display) : display_(display), composer_(slots_) {}

// Settles while the old picture is still there, then counts the change, so that later records
// carry another generation than earlier ones. The index is not checked here; callers pass a valid
// one.
void Screen::changingSlot(int slot) {
  composer_.settle();
  ++generations_[slot];
}

bool Screen::createSurface() {
  for (int i = 0; i < SlotCount; ++i) {
    changingSlot(i);
    slots_[i] = ImageSlot{};
  }
  clearBackBuffer();
  return true;
}

bool Screen::releaseSurface() {
  // The back buffer itself stays allocated: a late present after release
  // then shows black instead of reading freed memory.
  return createSurface();
}

// A loaded slot is emptied and the buffer cleared before the file is decoded, so a failed load
// leaves that slot empty. A failure does not touch a slot that was empty.
bool Screen::loadImage(int slot, const std::string& path, bool keyed, uint32_t keyColour) {
  if (!validSlot(slot)) return false;
  ImageSlot& target = slots_[slot];
  if (target.loaded()) {
    changingSlot(slot);
    target = ImageSlot{};
    clearBackBuffer();
  }

  platform::Image picture;
  if (!platform::decodeBmp(platform::nativePath(path), picture)) return false;
  const size_t count = static_cast<size_t>(std::max(picture.width, 0)) *
                       static_cast<size_t>(std::max(picture.height, 0));
  if (count == 0 || picture.pixels.size() != count) return false;

  changingSlot(slot);
  target.width = picture.width;
  target.height = picture.height;
  target.image = std::move(picture);
  if (!keyed) return true;

  // The key arrives with red low while pixels have blue low: 0x0000FF, pure red, becomes 0xFF0000.
  // The pixels' top byte is left out of the comparison.
  const uint32_t key = swapRedBlue(keyColour);
  const std::vector<uint32_t>& pixels = target.image.pixels;
  target.hasMask = true;
  target.keyPixels.resize(count);
  bool keyOccurs = false;
  for (size_t i = 0; i < count; ++i) {
    const bool isKey = (pixels[i] & RgbBits) == key;
    target.keyPixels[i] = isKey ? 1 : 0;
    keyOccurs = keyOccurs || isKey;
  }
  // Stays false for a keyed picture without a single key pixel, which lets drawImage treat it as
  // opaque.
  target.hasMaskedImage = keyOccurs;
  return true;
}

void Screen::clearBackBuffer() {
  composer_.clear();
}

void Screen::presentBackBuffer() {
  const uint32_t* pixels = composer_.settled();
  const RowBand rows = composer_.takeChangedRows();
  display_.presentRows(pixels, rows.first, rows.count);
}

void Screen::drawSystemText(int x, int y, const char* text) {
  platform::drawSystemText(composer_.settledForDirectWrite(), x, y, text);
}

void Screen::blit(int slot, int sourceX, int sourceY, int width, int height, int x, int y) {
  const Clipped c = clipToBuffer(x, y, width, height);
  if (c.empty()) return;
  DrawOp op;
  op.kind = DrawOp::Kind::Blit;
  op.slot = slot;
  op.generation = generations_[slot];
  op.sourceX = sourceX + c.skipX;
  op.sourceY = sourceY + c.skipY;
  op.x = c.dstX;
  op.y = c.dstY;
  op.width = c.width;
  op.height = c.height;
  composer_.add(op);
}

bool Screen::keepBackBuffer(int slot) {
  if (!validSlot(slot)) return false;
  // Settled before the slot changes, since the screen may have been drawn from this very slot. The
  // pixels are copied below, so later drawing does not alter the kept picture.
  const uint32_t* pixels = composer_.settled();
  changingSlot(slot);
  ImageSlot& target = slots_[slot];
  target = ImageSlot{};
  target.width = BufferWidth;
  target.height = BufferHeight;
  target.image.width = BufferWidth;
  target.image.height = BufferHeight;
  target.image.pixels.assign(pixels, pixels + BufferWidth * BufferHeight);
  return true;
}

bool Screen::drawImage(int slot, int x, int y) {
  if (!validSlot(slot) || !slots_[slot].loaded()) return false;
  const ImageSlot& source = slots_[slot];
  // A picture with key pixels cannot take this path, because what lies beneath must show through
  // them.
  if (x == 0 && y == 0 && source.width == BufferWidth && source.height == BufferHeight &&
      !source.hasMaskedImage) {
    // Hides everything drawn before it: the buffer simply becomes the picture.
    composer_.cover(slot, generations_[slot]);
    return true;
  }
  blit(slot, 0, 0, source.width, source.height, x, y);
  return true;
}

bool Screen::drawTile(int slot, int x, int y, int tileWidth, int tileHeight, int tileIndex) {
  if (!validSlot(slot) || !slots_[slot].loaded()) return false;
  const ImageSlot& source = slots_[slot];
  // Never produced by the game, but refused rather than read outside the sheet.
  if (tileWidth < 1 || tileWidth > source.width) return false;
  if (tileHeight < 1 || tileHeight > source.height) return false;
  // Tiles count from the left, row after row: in a sheet 256 px wide with 16 px tiles, index 65 is
  // column 1 of row 4, source (16, 64). A partial tile at the right or bottom edge is not counted.
  const int columns = source.width / tileWidth;
  const int rows = source.height / tileHeight;
  if (tileIndex < 0 || tileIndex / columns >= rows) return false;
  blit(slot, tileWidth * (tileIndex % columns), tileHeight * (tileIndex / columns), tileWidth,
       tileHeight, x, y);
  return true;
}

bool Screen::drawBar(int slot, int x, int y, int width, int height, int sourceColumn) {
  if (!validSlot(slot) || !slots_[slot].loaded()) return false;
  const ImageSlot& source = slots_[slot];
  if (sourceColumn < 0 || sourceColumn >= source.width) return false;
  const uint32_t colour = source.image.pixels[static_cast<size_t>(sourceColumn)];
  const Clipped c = clipToBuffer(x, y, width, height);
  if (c.empty()) return true;
  DrawOp op;
  op.kind = DrawOp::Kind::Fill;
  op.x = c.dstX;
  op.y = c.dstY;
  op.width = c.width;
  op.height = c.height;
  op.colour = colour;
  composer_.add(op);
  return true;
}

bool Screen::drawText(int slot, int x, int y, const char* text) {
  if (!validSlot(slot) || !slots_[slot].loaded() || text == nullptr) return false;
  // Looks at 257 bytes at most, so a text without an end is not followed further. A text of 256
  // bytes still draws; a longer one is refused whole.
  size_t length = 0;
  while (length <= MaxTextBytes && text[length] != 0) ++length;
  if (length == 0 || length > MaxTextBytes) return false;

  int64_t penX = x;
  int64_t penY = y;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == LineFeed) {
      penX = x;
      penY += FontCell;
      continue;
    }
    // A pen that has left the buffer far behind draws nothing; clamping keeps
    // the coordinates in int range without changing what shows.
    const int drawX = static_cast<int>(std::clamp<int64_t>(penX, -FontCell, BufferWidth));
    const int drawY = static_cast<int>(std::clamp<int64_t>(penY, -FontCell, BufferHeight));
    // The unsigned cast keeps codes above 127 from turning negative, which drawTile refuses. Its
    // result is ignored: a glyph the sheet lacks leaves a gap, as the pen still moves on.
    drawTile(slot, drawX, drawY, FontCell, FontCell, static_cast<unsigned char>(text[i]));
    penX += FontCell;
  }
  return true;
}

}  // namespace pelundario
