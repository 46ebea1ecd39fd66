// The play picture, checked on the back buffer with small generated sheets
// whose every cell is one flat colour, so a pixel tells which cell landed.
#include "game/play_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game_fixtures.h"
#include "gfx/bmp_writer.h"

namespace pelundario {
namespace {

using testing::loadBoard;
using testing::PuzzleRig;

// No other colour of the generated sheets equals this, so only pixels meant as holes drop out when
// a sheet is loaded with KeyGreen.
constexpr uint32_t Green = 0x00FF00;
constexpr uint32_t BackgroundColour = 0x101010;
constexpr uint32_t BarColour = 0xC0A000;
// The cell number sits in the green byte, so cell 3 gives 0x200340. The fixed red and blue bytes
// differ from those of the stomach and font sheets, so a pixel names both its sheet and its cell.
uint32_t pieceColour(int cell) {
  return 0x200040 | (cell << 8);
}
uint32_t stomachColour(int cell) {
  return 0x400080 | (cell << 8);
}
// The character code fills the low byte, which lets scoreLine turn a pixel back into text: 'S'
// (0x53) becomes 0x800053.
uint32_t fontColour(int code) {
  return 0x800000 | code;
}

// A sheet of flat cells; the right half of the cells listed in `keyedHalf`
// is the key colour.
std::vector<uint32_t> flatSheet(int cells, int columns, int cellSize, uint32_t (*colour)(int),
                                int keyedHalf = -1) {
  const int width = columns * cellSize;
  // Rounds up, so a partly filled last row still gets its pixels.
  const int rows = (cells + columns - 1) / columns;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * rows * cellSize, 0);
  for (int y = 0; y < rows * cellSize; ++y) {
    for (int x = 0; x < width; ++x) {
      const int cell = (y / cellSize) * columns + x / cellSize;
      // The default keyedHalf of -1 matches no cell, which leaves the sheet without holes.
      const bool key = cell == keyedHalf && x % cellSize >= cellSize / 2;
      pixels[static_cast<size_t>(y) * width + x] = key ? Green : colour(cell);
    }
  }
  return pixels;
}

class PlayScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from overwriting or removing
    // each other's sheets.
    dir_ =
        std::filesystem::temp_directory_path() / ("pelundario-game-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    load(PieceSlot, "parts.bmp", flatSheet(10, 10, 32, pieceColour), 320, 32, true);
    // Cell 5 is the speed picture. Its keyed right half lets the bar behind it show, while cells 0
    // to 4 stay opaque and cover whatever an earlier draw left.
    load(StomachSlot, "stomach.bmp", flatSheet(6, 6, 64, stomachColour, 5), 384, 64, true);
    // Only the third pixel has the bar's colour, so a bar filled from one of the others fails the
    // checks.
    load(ColourSlot, "color.bmp", {0x0000FF, 0x0000FF, BarColour, 0x0000FF}, 4, 1, true);
    load(BackgroundSlot, "gamebg.bmp",
         std::vector<uint32_t>(platform::ScreenWidth * platform::ScreenHeight, BackgroundColour),
         platform::ScreenWidth, platform::ScreenHeight, false);
    // Loaded without a key so that a space is a solid cell as well; scoreLine would otherwise stop
    // at the first gap.
    load(FontSlot, "font.bmp", flatSheet(256, 16, 16, fontColour), 256, 256, false);
    // The tests read 0 as "nothing was drawn here", which holds only from a cleared buffer.
    rig.screen.clearBackBuffer();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A failed ASSERT leaves only this function, so SetUp goes on to the next sheet; googletest then
  // skips the test body because of the fatal failure.
  void load(int slot, const char* name, const std::vector<uint32_t>& pixels, int width, int height,
            bool keyed) {
    const std::string path = (dir_ / name).string();
    ASSERT_TRUE(writeBmp24(path, pixels.data(), width, height));
    ASSERT_TRUE(rig.screen.loadImage(slot, path, keyed, KeyGreen)) << name;
  }
  uint32_t pixel(int x, int y) const { return rig.screen.pixel(x, y) & 0xFFFFFF; }
  // The text of the score line, one character per glyph cell.
  std::string scoreLine() const {
    std::string text;
    for (int x = 80; x < platform::ScreenWidth; x += 16) {
      const uint32_t p = pixel(x, 338);
      // The first pixel that is not a font colour ends the text; the background 0x101010, for one,
      // masks to 0x101000.
      if ((p & 0xFFFF00) != 0x800000) break;
      text += static_cast<char>(p & 0xFF);
    }
    return text;
  }

  std::filesystem::path dir_;
  PuzzleRig rig;
  // Must stay declared after rig, since its initialiser uses the rig's puzzle and screen.
  PlayScreen screen = rig.puzzle.playScreen(rig.screen);
};

TEST_F(PlayScreenTest, StomachGaugeShowsFivePartsOfOneIncrement) {
  struct Case {
    int fill, increment, cell;
  };
  // The part is fill * 5 / increment rounded down, at most 4: 39 of 50 gives 3.9 and so cell 3. A
  // fill equal to the increment is a real state, as the stomach empties only on the piece beyond
  // the threshold, and it must not reach cell 5, the speed picture.
  const Case cases[] = {{0, 50, 0},   {39, 50, 3},  {40, 50, 4}, {50, 50, 4},
                        {19, 100, 0}, {20, 100, 1}, {99, 100, 4}};
  for (const Case& c : cases) {
    rig.edit([&](MatchVariables& v) {
      v.stomachFill = c.fill;
      v.stomachIncrement = c.increment;
    });
    screen.drawStomachGauge();
    EXPECT_EQ(pixel(0, 294), stomachColour(c.cell)) << c.fill << "/" << c.increment;
    EXPECT_EQ(pixel(63, 357), stomachColour(c.cell)) << c.fill << "/" << c.increment;
  }
}

TEST_F(PlayScreenTest, SpeedBarGrowsUpFromItsBottomEdgeBehindThePicture) {
  struct Case {
    double speed;
    int height;
  };
  // The heights agree with 2.12 pixels per unit of speed, rounded down: 3.3 gives 6.996 and so 6
  // rows, 0.47 gives 0.996 and so no bar.
  const Case cases[] = {{1.0, 2}, {25.0, 53}, {0.5, 1}, {0.47, 0}, {0.0, 0}, {3.3, 6}};
  for (const Case& c : cases) {
    // Without this a tall bar, such as the one for 25.0, would still show above the shorter ones
    // that follow.
    rig.screen.clearBackBuffer();
    rig.edit([&](MatchVariables& v) { v.fallSpeed = c.speed; });
    screen.drawSpeedGauge();
    for (int y = 264; y < 328; ++y) {
      const bool inBar = y >= 323 - c.height && y < 323;
      // Columns 611 and 629 are the bar's edges; 610 and 630 lie just outside and must stay free
      // of it.
      for (int x : {610, 611, 629, 630}) {
        const bool expectBar = inBar && x >= 611 && x <= 629;
        EXPECT_EQ(pixel(x, y) == BarColour, expectBar) << c.speed << " at " << x << "," << y;
      }
    }
    // The opaque half of the speed picture is drawn over the bar's row.
    EXPECT_EQ(pixel(576, 264), stomachColour(5));
    EXPECT_EQ(pixel(607, 327), stomachColour(5));
  }
}

TEST_F(PlayScreenTest, KindLampsLightOneFewerThanTheKindCountFromTheBottom) {
  for (int kinds = 3; kinds <= 6; ++kinds) {
    rig.edit([&](MatchVariables& v) { v.kindCount = kinds; });
    screen.drawKindLamps();
    for (int lamp = 1; lamp <= 5; ++lamp) {
      const int y = 98 + 32 * (5 - lamp);
      // Cell 9 is the lit lamp and cell 8 the unlit one. With 4 kinds lamps 1 to 3 are lit, and 6
      // kinds light all five.
      const uint32_t expected = pieceColour(lamp < kinds ? 9 : 8);
      EXPECT_EQ(pixel(604, y), expected) << kinds << " kinds, lamp " << lamp;
      EXPECT_EQ(pixel(635, y + 31), expected) << kinds << " kinds, lamp " << lamp;
    }
  }
}

TEST_F(PlayScreenTest, PlayfieldSkipsTheHiddenRowWhereThePairIsStillDrawn) {
  loadBoard(rig.field(), {"5.......", "3.......", "........", "........", "........", "........",
                          "........", "........", "........", ".......7"});
  screen.drawPlayfield(68, 16);
  EXPECT_EQ(pixel(68, 16), 0u);  // row 0 is left as it was
  EXPECT_EQ(pixel(99, 47), 0u);
  EXPECT_EQ(pixel(68, 48), pieceColour(3));
  // Empty cells get a tile of their own, so drawing the field also wipes what a moved piece leaves
  // behind.
  EXPECT_EQ(pixel(100, 48), pieceColour(Empty));
  EXPECT_EQ(pixel(68 + 32 * 7, 16 + 32 * 9), pieceColour(Vanishing));
  EXPECT_EQ(pixel(323, 335), pieceColour(Vanishing));
  EXPECT_EQ(pixel(324, 336), 0u);

  rig.placePair(3, 1, 0, 4, 6);
  screen.drawPair(68, 16);
  EXPECT_EQ(pixel(164, 48), pieceColour(4));  // pivot at (3, 1)
  EXPECT_EQ(pixel(164, 16), pieceColour(6));  // satellite in row 0
  // Outside Control nothing of the pair is drawn.
  rig.screen.clearBackBuffer();
  rig.edit([&](MatchVariables& v) {
    v.pairPhase = PairPhase::CheckWait;
    v.phaseTimer = 5;
  });
  screen.drawPair(68, 16);
  EXPECT_EQ(pixel(164, 48), 0u);
}

// A stone is no tile of the piece sheet: it comes from the versus sheet.
TEST_F(PlayScreenTest, StonesComeFromTheVersusSheet) {
  constexpr uint32_t StoneColour = 0x5A5A60;
  load(VersusPartsSlot, "versus.bmp", std::vector<uint32_t>(32 * 32, StoneColour), 32, 32, true);
  // loadBoard turns the digit 8 into cell code 8, so the pictures below hold stones only while
  // this is true. Tile 8 of the piece sheet is the unlit lamp, which a stone must not show.
  static_assert(Stone == 8);
  loadBoard(rig.field(), {"8.......", "1......8"});
  screen.drawPlayfield(68, 16);
  EXPECT_EQ(pixel(68, 16 + 32 * 8), StoneColour);
  EXPECT_EQ(pixel(68 + 32 * 7 + 31, 16 + 32 * 9 + 31), StoneColour);
  EXPECT_EQ(pixel(68, 16 + 32 * 9), pieceColour(1));
  EXPECT_EQ(pixel(100, 16 + 32 * 8), pieceColour(Empty));
}

TEST_F(PlayScreenTest, NextPairStandsSatelliteAbovePivot) {
  rig.edit([&](MatchVariables& v) {
    v.nextPivotKind = 2;
    v.nextSatelliteKind = 5;
  });
  screen.drawNextPair(15, 40);
  EXPECT_EQ(pixel(15, 40), pieceColour(5));
  EXPECT_EQ(pixel(46, 71), pieceColour(5));
  EXPECT_EQ(pixel(15, 72), pieceColour(2));
  EXPECT_EQ(pixel(46, 103), pieceColour(2));
}

TEST_F(PlayScreenTest, FirstPlayFrameOfAGameShowsTheStartingPicture) {
  rig.puzzle.resetScore();
  rig.puzzle.resetGame();
  // Cleared here so that the last check proves the frame itself set it.
  rig.flow.redrawPending = false;
  rig.playFrame();
  EXPECT_EQ(scoreLine(), "SCORE:0  EAT:0 TIME:0 GT0");
  EXPECT_EQ(pixel(400, 10), BackgroundColour);
  EXPECT_EQ(pixel(0, 294), stomachColour(0));
  EXPECT_EQ(pixel(611, 320), BackgroundColour);  // through the speed picture's keyed half
  // The bar is two rows high, 321 and 322, the height expected for a speed of 1.0.
  EXPECT_EQ(pixel(611, 321), BarColour);
  EXPECT_EQ(pixel(611, 322), BarColour);
  EXPECT_EQ(pixel(611, 323), BackgroundColour);
  EXPECT_EQ(pixel(15, 40), pieceColour(1));  // preview: satellite 1 over pivot 3
  EXPECT_EQ(pixel(15, 72), pieceColour(3));
  EXPECT_EQ(pixel(68, 16), BackgroundColour);          // no pair before the spawn
  EXPECT_EQ(pixel(604, 98 + 32 * 2), pieceColour(9));  // lamp 3 lit with 4 kinds
  EXPECT_EQ(pixel(604, 98 + 32 * 1), pieceColour(8));
  EXPECT_TRUE(rig.flow.redrawPending);
}

TEST_F(PlayScreenTest, LampsShowTheKindCountFromBeforeTheFramesClockTick) {
  rig.puzzle.resetGame();
  // One frame short of second 180, where the endless mode goes from 4 kinds to 5.
  rig.edit([&](MatchVariables& v) {
    v.clockSeconds = 179;
    v.frameInSecond = 59;
  });
  rig.playFrame();
  EXPECT_EQ(rig.vars().kindCount, 5);
  EXPECT_EQ(pixel(604, 98 + 32), pieceColour(8));         // lamp 4 still unlit
  EXPECT_EQ(scoreLine(), "SCORE:0  EAT:0 TIME:180 GT0");  // the line shows the new clock
  // The lamps were drawn before the tick that raised the count, so the new lamp needs a second
  // frame to appear.
  rig.playFrame();
  EXPECT_EQ(pixel(604, 98 + 32), pieceColour(9));
}

}  // namespace
}  // namespace pelundario
