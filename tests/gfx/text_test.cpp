#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx_fixtures.h"

namespace pelundario {
namespace {

using testing::Picture;
using testing::RecordingDisplay;
using testing::TempFolder;

constexpr int W = platform::ScreenWidth;
constexpr int H = platform::ScreenHeight;
constexpr uint32_t Backdrop = 0xFF00FF;  // no font pixel has this value

// A 256 x 256 font sheet whose every pixel names its cell and its place in it.
uint32_t fontPixel(int cell, int x, int y) {
  return static_cast<uint32_t>(cell << 16 | y << 8 | x);
}

Picture fontSheet() {
  Picture p{256, 256, std::vector<uint32_t>(256 * 256)};
  for (int cell = 0; cell < 256; ++cell) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        p.pixels[(cell / 16 * 16 + y) * 256 + cell % 16 * 16 + x] = fontPixel(cell, x, y);
      }
    }
  }
  return p;
}

class TextTest : public ::testing::Test {
 protected:
  TextTest() : screen(display) {
    screen.createSurface();
    EXPECT_TRUE(screen.loadImage(FontSlot, folder.writePicture("font.bmp", fontSheet()), false, 0));
    EXPECT_TRUE(
        screen.loadImage(7, folder.writePicture("dot.bmp", Picture{1, 1, {Backdrop}}), false, 0));
    EXPECT_TRUE(screen.drawBar(7, 0, 0, W, H, 0));
  }

  // The cell drawn whole at (x, y), or -1 when the 16 x 16 block there is not one cell.
  int cellAt(int x, int y) const {
    const int cell = static_cast<int>(screen.pixel(x, y) >> 16);
    for (int dy = 0; dy < 16; ++dy) {
      for (int dx = 0; dx < 16; ++dx) {
        if (screen.pixel(x + dx, y + dy) != fontPixel(cell, dx, dy)) return -1;
      }
    }
    return cell;
  }

  int untouchedPixels() const {
    int count = 0;
    for (int i = 0; i < W * H; ++i) count += screen.backBuffer()[i] == Backdrop;
    return count;
  }

  RecordingDisplay display;
  Screen screen;
  TempFolder folder;
};

TEST_F(TextTest, LineFeedReturnsThePenToTheStartingColumn) {
  ASSERT_TRUE(screen.drawText(FontSlot, 80, 338, "A\nB"));
  EXPECT_EQ(cellAt(80, 338), 65);
  // The second line starts 16 below; clipped at the bottom edge, so check its first visible row.
  for (int x = 0; x < 16; ++x) EXPECT_EQ(screen.pixel(80 + x, 354), fontPixel(66, x, 0));
  EXPECT_EQ(untouchedPixels(), W * H - 16 * 16 - 16 * 6);
}

TEST_F(TextTest, EveryByteIsACellExceptLineFeed) {
  // Carriage return and bytes of 128 and above are plain cells.
  ASSERT_TRUE(screen.drawText(FontSlot, 0, 0, "\r\t\x80\xFF"));
  EXPECT_EQ(cellAt(0, 0), 13);
  EXPECT_EQ(cellAt(16, 0), 9);
  EXPECT_EQ(cellAt(32, 0), 128);
  EXPECT_EQ(cellAt(48, 0), 255);
  EXPECT_EQ(untouchedPixels(), W * H - 4 * 256);
}

TEST_F(TextTest, TrailingLineFeedDrawsNothingMore) {
  ASSERT_TRUE(screen.drawText(FontSlot, 32, 32, "AB"));
  const std::vector<uint32_t> without(screen.backBuffer(), screen.backBuffer() + W * H);
  ASSERT_TRUE(screen.drawBar(7, 0, 0, W, H, 0));
  ASSERT_TRUE(screen.drawText(FontSlot, 32, 32, "AB\n"));
  EXPECT_EQ(std::vector<uint32_t>(screen.backBuffer(), screen.backBuffer() + W * H), without);
}

TEST_F(TextTest, AcceptsUpTo256Bytes) {
  // 16 lines of 16 cells; the last line has no line feed, so byte 256 draws a cell.
  std::string text;
  for (int line = 0; line < 16; ++line) {
    for (int i = 0; i < 15; ++i) text += static_cast<char>(16 + line * 15 + i);
    text += line < 15 ? '\n' : '!';
  }
  ASSERT_EQ(text.size(), 256u);
  const std::string tooLong = text + "A";

  EXPECT_FALSE(screen.drawText(FontSlot, 0, 0, tooLong.c_str()));
  EXPECT_FALSE(screen.drawText(FontSlot, 0, 0, ""));
  EXPECT_FALSE(screen.drawText(FontSlot, 0, 0, nullptr));
  EXPECT_FALSE(screen.drawText(3, 0, 0, "A"));  // empty slot
  EXPECT_EQ(untouchedPixels(), W * H);

  ASSERT_TRUE(screen.drawText(FontSlot, 0, 0, text.c_str()));
  for (int line = 0; line < 16; ++line) {
    for (int i = 0; i < 15; ++i) EXPECT_EQ(cellAt(i * 16, line * 16), 16 + line * 15 + i);
  }
  EXPECT_EQ(cellAt(15 * 16, 15 * 16), '!');
  EXPECT_EQ(untouchedPixels(), W * H - 241 * 256);
}

TEST_F(TextTest, FarPenPositionsClipWithoutOverflow) {
  const std::string wide(256, 'W');
  EXPECT_TRUE(screen.drawText(FontSlot, INT_MAX - 100, 0, wide.c_str()));
  EXPECT_TRUE(screen.drawText(FontSlot, 0, INT_MAX - 8, "A\nA\nA"));
  EXPECT_EQ(untouchedPixels(), W * H);
  EXPECT_TRUE(screen.drawText(FontSlot, -40 * 16, 0, wide.c_str()));  // runs in from the left
  EXPECT_EQ(cellAt(0, 0), 'W');
  EXPECT_EQ(cellAt(W - 16, 0), 'W');
}

}  // namespace
}  // namespace pelundario
