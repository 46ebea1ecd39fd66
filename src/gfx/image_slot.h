// A picture loaded into one of the drawing surface's eleven slots, with the
// colour-key mask and masked copy made when it was loaded with a key.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace pelundario {

constexpr int SlotCount = 11;

struct ImageSlot {
  static constexpr uint32_t MaskWhite = 0xFFFFFF;
  static constexpr uint32_t MaskBlack = 0x000000;

  platform::Image image;  // empty (width 0) when not loaded
  int width = 0;
  int height = 0;
  bool hasMask = false;         // loaded with a colour key
  bool hasMaskedImage = false;  // the key colour occurs in the picture
  // 1 where the picture has the key colour, else 0. The mask and the masked
  // copy follow from it and the picture, so they are made only when asked
  // for, not kept beside the picture at four bytes a pixel each.
  std::vector<uint8_t> keyPixels;

  bool loaded() const { return width > 0; }
  // White where the key colour is, else black; empty without a key.
  std::vector<uint32_t> mask() const {
    std::vector<uint32_t> out(keyPixels.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = keyPixels[i] != 0 ? MaskWhite : MaskBlack;
    return out;
  }
  // The picture with every key-coloured pixel black; empty unless the key
  // colour occurs.
  std::vector<uint32_t> maskedImage() const {
    if (!hasMaskedImage) return {};
    std::vector<uint32_t> out(image.pixels);
    for (size_t i = 0; i < out.size(); ++i) {
      if (keyPixels[i] != 0) out[i] = MaskBlack;
    }
    return out;
  }
};

}  // namespace pelundario
