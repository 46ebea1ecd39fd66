/*
 * Compares rows from the top, then from the bottom, so unchanged rows between two changed ones
 * stay in the band.
 */
#include "platform/changed_rows.h"

#include <cstring>

#include "platform/platform.h"

namespace pelundario::platform {

RowSpan changedRows(const uint32_t* frame, const uint8_t* shown, int shownPitch, int width,
                    int height) {
  const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
  const auto differs = [&](int y) {
    return std::memcmp(frame + static_cast<size_t>(y) * ScreenWidth,
                       shown + static_cast<size_t>(y) * shownPitch, rowBytes) != 0;
  };
  int first = 0;
  while (first < height && !differs(first)) ++first;
  if (first == height) return {};
  // Row first differs, so this search ends there at the latest; changes in rows 3 and 5 give {3,
  // 3}.
  int last = height - 1;
  while (last > first && !differs(last)) --last;
  return {first, last - first + 1};
}

}  // namespace pelundario::platform
