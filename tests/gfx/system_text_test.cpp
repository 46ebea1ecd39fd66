/*
 * Checks the built-in system font by drawing into a grey canvas and looking at which pixels turned
 * black or white. Text is laid out in cells 16 pixels high, 8 wide for a single byte and 16 wide
 * for a two-byte Shift-JIS character, so the number of pixels no longer grey tells how many cells
 * were painted. The last test draws through Screen instead and reads its back buffer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "gfx/screen.h"
#include "gfx_fixtures.h"
#include "platform/platform.h"

namespace pelundario {
namespace {

constexpr int W = platform::ScreenWidth;
constexpr int H = platform::ScreenHeight;
constexpr uint32_t Untouched = 0x808080;

// The loading message, in the game's Shift-JIS bytes.
constexpr char LoadingMessage[] =
    "\x83\x7D\x83\x58\x83\x4E\x8D\xEC\x82\xC1\x82\xC4\x82\xDC\x82\xB7";

struct Canvas {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(W * H, Untouched);
  uint32_t at(int x, int y) const { return pixels[y * W + x]; }
  // The cell's pixels, or an empty vector if any is not black or white.
  std::vector<uint32_t> cell(int x, int y, int width) const {
    // Pixels are gathered row by row, so two cells of the same width compare equal only if they
    // look the same. A grey pixel means the cell was not fully painted and gives the empty result.
    std::vector<uint32_t> out;
    for (int dy = 0; dy < 16; ++dy) {
      for (int dx = 0; dx < width; ++dx) {
        const uint32_t p = at(x + dx, y + dy);
        if (p != 0 && p != 0xFFFFFF) return {};
        out.push_back(p);
      }
    }
    return out;
  }
  int count(uint32_t value) const {
    int n = 0;
    for (uint32_t p : pixels) n += p == value;
    return n;
  }
};

TEST(SystemText, LoadingMessageDrawsEightDistinctWideGlyphs) {
  Canvas canvas;
  platform::drawSystemText(canvas.pixels.data(), 4, 2, LoadingMessage);
  Canvas unknown;
  platform::drawSystemText(unknown.pixels.data(), 4, 2, "\x88\x9F");  // a kanji the font lacks
  // The picture drawn for a character without a glyph; any message character that equals it is
  // missing from the font.
  const std::vector<uint32_t> box = unknown.cell(4, 2, 16);
  ASSERT_FALSE(box.empty());

  std::set<std::vector<uint32_t>> glyphs;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const std::vector<uint32_t> glyph = canvas.cell(4 + 16 * i, 2, 16);
    ASSERT_FALSE(glyph.empty());
    EXPECT_NE(glyph, box);
    EXPECT_GT(std::count(glyph.begin(), glyph.end(), 0u), 10);
    glyphs.insert(glyph);
  }
  EXPECT_EQ(glyphs.size(), 8u);
  // Eight cells of 16 make 128 columns, 16 rows high; nothing outside them may change.
  EXPECT_EQ(canvas.count(Untouched), W * H - 128 * 16);
}

TEST(SystemText, AsciiCellsAreEightWide) {
  Canvas canvas;
  platform::drawSystemText(canvas.pixels.data(), 0, 0, "AB\x01");
  const std::vector<uint32_t> a = canvas.cell(0, 0, 8);
  const std::vector<uint32_t> b = canvas.cell(8, 0, 8);
  const std::vector<uint32_t> control = canvas.cell(16, 0, 8);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  ASSERT_FALSE(control.empty());
  EXPECT_NE(a, b);
  EXPECT_NE(a, control);
  // Three cells of 8 make 24 columns, so the control byte takes up a cell too.
  EXPECT_EQ(canvas.count(Untouched), W * H - 24 * 16);

  Canvas space;
  platform::drawSystemText(space.pixels.data(), 0, 0, " ");
  EXPECT_EQ(space.count(0xFFFFFF), 8 * 16);  // a blank white cell
}

TEST(SystemText, ClipsAtTheEdgesAndStopsOnALoneLeadByte) {
  // At x = W - 12 the second cell shows 4 of its 8 columns and the third none; at x = -12 the
  // first is hidden. The check only asks whether expectedCells is above zero.
  const struct {
    int x, y, expectedCells;  // narrow cells that show in full or part
  } cases[] = {{W - 12, H - 5, 2}, {-12, -5, 2}, {INT_MAX, 0, 0}, {INT_MIN, INT_MIN, 0}};
  for (const auto& c : cases) {
    Canvas canvas;
    platform::drawSystemText(canvas.pixels.data(), c.x, c.y, "ABC");
    EXPECT_EQ(canvas.count(Untouched) < W * H, c.expectedCells > 0) << c.x << "," << c.y;
  }
  Canvas canvas;
  platform::drawSystemText(canvas.pixels.data(), 0, 0, "\x83");  // lead byte, then the end
  // The unfinished character still paints one narrow cell, and drawing must end there, at the
  // terminator.
  EXPECT_EQ(canvas.count(Untouched), W * H - 8 * 16);
}

TEST(SystemText, ScreenDrawsIntoItsBackBuffer) {
  testing::RecordingDisplay display;
  Screen screen(display);
  screen.createSurface();
  screen.drawSystemText(0, 0, LoadingMessage);
  int white = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 128; ++x) white += screen.pixel(x, y) == 0xFFFFFF;
  }
  // More than half of the 128 x 16 pixels must be white, as the cells have a white ground.
  EXPECT_GT(white, 128 * 8);
  EXPECT_EQ(screen.pixel(128, 0), 0u);
}

}  // namespace
}  // namespace pelundario
