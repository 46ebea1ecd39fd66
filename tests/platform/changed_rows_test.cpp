// The window is only repainted where a frame changed, so a wrong band would
// leave stale pixels on screen.
#include "platform/changed_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {
namespace {

constexpr int ShownPad = 16;  // words of padding after each shown row
constexpr int ShownPitch = (ScreenWidth + ShownPad) * 4;

struct Case {
  const char* name;
  std::vector<int> changedRows;  // rows where the frame gets one different pixel
  int column;                    // of that pixel
  RowSpan expected;
};

TEST(ChangedRows, CoversExactlyTheRowsThatDiffer) {
  const Case cases[] = {
      {"equal", {}, 0, {0, 0}},
      {"first row", {0}, 0, {0, 1}},
      {"last row, last column", {ScreenHeight - 1}, ScreenWidth - 1, {ScreenHeight - 1, 1}},
      {"one middle row", {100}, 320, {100, 1}},
      {"two apart: the band between", {20, 300}, 5, {20, 281}},
      {"whole height", {0, ScreenHeight - 1}, 7, {0, ScreenHeight}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> frame(ScreenWidth * ScreenHeight);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i) & 0xFFFFFF;
    std::vector<uint32_t> shown((ScreenWidth + ShownPad) * ScreenHeight, 0xDEADBEEF);
    for (int y = 0; y < ScreenHeight; ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        shown[y * (ScreenWidth + ShownPad) + x] = frame[y * ScreenWidth + x];
      }
    }
    for (int y : c.changedRows) frame[y * ScreenWidth + c.column] ^= 0x010000;
    const RowSpan span = changedRows(frame.data(), reinterpret_cast<uint8_t*>(shown.data()),
                                     ShownPitch, ScreenWidth, ScreenHeight);
    EXPECT_EQ(span.first, c.expected.first) << c.name;
    EXPECT_EQ(span.count, c.expected.count) << c.name;
  }
}

TEST(ChangedRows, IgnoresWhatLiesOutsideTheComparedArea) {
  // A window smaller than the frame: differences right of or below it are
  // not on screen and must not cause a repaint.
  std::vector<uint32_t> frame(ScreenWidth * ScreenHeight, 0x112233);
  std::vector<uint32_t> shown = frame;
  frame[10 * ScreenWidth + 600] = 0;
  frame[350 * ScreenWidth + 10] = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(shown.data());
  EXPECT_EQ(changedRows(frame.data(), bytes, ScreenWidth * 4, 600, 350).count, 0);
  EXPECT_EQ(changedRows(frame.data(), bytes, ScreenWidth * 4, 601, 350).first, 10);
  EXPECT_EQ(changedRows(frame.data(), bytes, ScreenWidth * 4, 600, 351).first, 350);
}

}  // namespace
}  // namespace pelundario::platform
