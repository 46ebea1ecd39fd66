// A picture loaded into one of the drawing surface's eight slots, with the
// colour-key mask and masked copy made when it was loaded with a key.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace pelundario {

constexpr int SlotCount = 8;

struct ImageSlot {
  platform::Image image;  // empty (width 0) when not loaded
  int width = 0;
  int height = 0;
  bool hasMask = false;         // loaded with a colour key
  std::vector<uint32_t> mask;   // white where the key colour is, else black
  bool hasMaskedImage = false;  // the key colour occurs in the picture
  std::vector<uint32_t> maskedImage;
  bool loaded() const { return width > 0; }
};

}  // namespace pelundario
