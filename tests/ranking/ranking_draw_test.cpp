// The ranking screen, drawn with the real Screen and a generated font sheet
// whose every glyph cell is one solid colour of its own, so the back buffer
// tells exactly which character landed where.
#include <cstdio>
#include <string>

#include "gfx/bmp_writer.h"
#include "ranking_fixture.h"

namespace pelundario::testing_ranking {
namespace {

constexpr int Cell = 16;  // px per glyph, both ways

// The code fills the middle byte, so codes 0 to 255 all get different colours: '1' is 0x31 and
// gives 0x403111. The fixed outer bytes keep every one of them apart from the 0 of an empty pixel.
uint32_t glyphColour(int code) {
  return 0x400000u | (static_cast<uint32_t>(code) << 8) | 0x11u;
}

struct Placed {
  std::string text;
  int x;
  int y;
};

using RankingDraw = RankingFixture;

TEST_F(RankingDraw, TextsAndNumbersAtTheirPlaces) {
  std::vector<uint32_t> sheet(256 * 256);
  for (int y = 0; y < 256; ++y) {
    // Sixteen cells to a row, in code order: pixel (16, 48) lies in row 3, column 1, which is code
    // 49, '1'.
    for (int x = 0; x < 256; ++x) sheet[y * 256 + x] = glyphColour((y / Cell) * 16 + x / Cell);
  }
  const std::string fontPath = (dir_ / "font.bmp").string();
  ASSERT_TRUE(writeBmp24(fontPath, sheet.data(), 256, 256));
  ASSERT_TRUE(screen_.loadImage(FontSlot, fontPath, false, 0));

  // Scores must fall and times rise within 0 to 86400, or loading would put defaults in their
  // place. The nine digits of 123456789 take 144 px and end exactly where the next column starts.
  const RankingValues values =
      valuesOf({123456789, 12345, 900, 7, 0}, {55555, 4444, 333, 22, 1}, {1, 5, 61, 9999, 86400});
  writeBytes(file_, validFile(values));
  RankingTable table(screen_, writer_, messages_, file_.string());
  table.loadRanking();
  screen_.clearBackBuffer();
  table.drawRankingTable();

  std::vector<Placed> expected = {{"* RANKING *", 224, 48}, {"ENDLESS  120sec   5000pts", 128, 96}};
  constexpr int ColumnX[3] = {144, 288, 432};
  for (int row = 0; row < 5; ++row) {
    const int y = 144 + 32 * row;
    expected.push_back({std::to_string(row + 1), 64, y});
    // Values lie list by list, so row 2 of list 1 is values[7], 333, at (288, 208).
    for (int m = 0; m < 3; ++m)
      expected.push_back({std::to_string(values[m * 5 + row]), ColumnX[m], y});
  }

  std::vector<uint32_t> picture(platform::ScreenWidth * platform::ScreenHeight, 0);
  for (const Placed& p : expected) {
    for (size_t i = 0; i < p.text.size(); ++i) {
      const int left = p.x + static_cast<int>(i) * Cell;
      for (int y = p.y; y < p.y + Cell; ++y) {
        // Without the width check, a long text would run on into the next pixel row.
        for (int x = left; x < left + Cell && x < platform::ScreenWidth; ++x) {
          picture[y * platform::ScreenWidth + x] =
              glyphColour(static_cast<unsigned char>(p.text[i]));
        }
      }
    }
  }
  int wrong = 0;
  for (int y = 0; y < platform::ScreenHeight; ++y) {
    for (int x = 0; x < platform::ScreenWidth; ++x) {
      // The count goes up on mismatches alone; the first five are reported, the rest just counted.
      if (screen_.pixel(x, y) != picture[y * platform::ScreenWidth + x] && wrong++ < 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << screen_.pixel(x, y)
                      << ", expected " << picture[y * platform::ScreenWidth + x];
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace pelundario::testing_ranking
