// Finds the band of rows in which a new frame differs from what the window
// shows, so an unchanged frame costs one comparison and a frame in which a
// little moved is pushed to the display as that band only.
#pragma once

#include <cstdint>

namespace pelundario::platform {

struct RowSpan {
  int first = 0;
  int count = 0;  // 0: nothing differs
};

// frame: rows of ScreenWidth words. shown: rows shownPitch bytes apart,
// compared as the same 0x00RRGGBB words. Only the top-left width x height
// pixels count; padding beyond width in either buffer is ignored.
RowSpan changedRows(const uint32_t* frame, const uint8_t* shown, int shownPitch, int width,
                    int height);

}  // namespace pelundario::platform
