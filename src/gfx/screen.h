// The one drawing surface: a 640 x 360 back buffer of plain 32-bit pixels
// (0x00RRGGBB) and eleven image slots. Every frame is composed here from slot
// pictures and shown in one step by presentBackBuffer.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "gfx/frame_composer.h"
#include "gfx/image_slot.h"
#include "platform/platform.h"

namespace pelundario {

enum ImageSlotId : int {
  FontSlot = 0,
  BackgroundSlot = 1,
  PieceSlot = 2,
  StomachSlot = 3,
  ColourSlot = 4,
  TitleSlot = 5,
  // 6 is free.
  VersusBackgroundSlot = 8,
  VersusPartsSlot = 9,  // the versus tiles: the stone first
  HintSlot = 7,   // img\hints.bmp: gfx/letters.h
  KeptSlot = 10,  // a picture of the screen kept to be drawn back (keepBackBuffer)
};
// The font's cells: one character of drawText, and its line height.
constexpr int FontCellSize = 16;  // px

// Packed colour key, red in the low byte: pure green (0, 255, 0).
constexpr uint32_t KeyGreen = 0x00FF00;

// Converts between the packed key form (red low) and the pixel form (blue low).
constexpr uint32_t swapRedBlue(uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

class Screen {
 public:
  explicit Screen(platform::Display& display);
  // The composer reads this screen's own slots.
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool createSurface();
  bool releaseSurface();

  // path is the game's name for the file ("img\parts.bmp").
  bool loadImage(int slot, const std::string& path, bool keyed, uint32_t keyColour);
  void clearBackBuffer();
  // Hands the display the rows that changed since the last present.
  void presentBackBuffer();
  // The back buffer's plain text output (the loading message).
  void drawSystemText(int x, int y, const char* text);

  bool drawImage(int slot, int x, int y);
  bool drawTile(int slot, int x, int y, int tileWidth, int tileHeight, int tileIndex);
  bool drawBar(int slot, int x, int y, int width, int height, int sourceColumn);
  bool drawText(int slot, int x, int y, const char* text);
  // Makes what the back buffer holds now slot's picture, so that drawing
  // the slot later puts the screen back as it was.
  bool keepBackBuffer(int slot);

  // Reading brings the buffer up to date with everything drawn so far.
  const uint32_t* backBuffer() const { return composer_.settled(); }
  uint32_t pixel(int x, int y) const { return backBuffer()[y * platform::ScreenWidth + x]; }
  const ImageSlot& slot(int index) const { return slots_[index]; }

 private:
  // Records copying (or, for a keyed picture, masking in) a width x height
  // rectangle of the slot at (sourceX, sourceY) to (x, y), clipped at the
  // buffer's edges.
  void blit(int slot, int sourceX, int sourceY, int width, int height, int x, int y);
  // Before a slot changes, whatever was drawn from it must be in the buffer.
  void changingSlot(int slot);

  platform::Display& display_;
  std::array<ImageSlot, SlotCount> slots_{};
  std::array<uint32_t, SlotCount> generations_{};  // loads of each slot so far
  // Logically const readers settle the recorded drawing, hence mutable.
  mutable FrameComposer composer_;
};

}  // namespace pelundario
