/*
 * Exercises loading, drawing, clipping and presenting one small picture at a time, comparing the
 * result pixel by pixel. Pictures are written as BMP files to a temporary folder and loaded into a
 * slot; draws then change the back buffer, which the tests read directly, and the display sees it
 * only on a present. Most tests first paint a solid backdrop, so that pixels a draw left alone can
 * be told from pixels it wrote. Order matters: loading into an occupied slot clears the back
 * buffer, so pictures go in before the backdrop is painted, and snapshots are taken after it.
 */
#include "gfx/screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gfx_fixtures.h"

namespace pelundario {
namespace {

using testing::gradient;
using testing::Picture;
using testing::RecordingDisplay;
using testing::TempFolder;

constexpr int W = platform::ScreenWidth;
constexpr int H = platform::ScreenHeight;
// Neither the black that a clear leaves nor the key green, so an untouched pixel cannot pass for a
// cleared or wrongly copied one.
constexpr uint32_t Backdrop = 0x123456;
constexpr uint32_t PixelGreen = 0x00FF00;  // (0, 255, 0)

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : screen(display) { screen.createSurface(); }

  // The running number gives each load its own file, as in "slot3-0.bmp" and then "slot3-1.bmp",
  // so reloading a slot does not overwrite an earlier picture on disk.
  bool load(int slot, const Picture& p, bool keyed = false) {
    const std::string name = "slot" + std::to_string(slot) + "-" + std::to_string(files++) + ".bmp";
    return screen.loadImage(slot, folder.writePicture(name, p), keyed, KeyGreen);
  }

  // Returns a copy, so a snapshot taken before a draw stays as it was while the screen goes on
  // changing its own buffer.
  std::vector<uint32_t> buffer() const {
    return {screen.backBuffer(), screen.backBuffer() + W * H};
  }

  // Fills the back buffer with one colour through a 1-pixel bar source.
  void paintBackdrop(uint32_t colour = Backdrop) {
    // Slot 7 belongs to this helper. A second call reloads it, which clears the buffer, but the
    // bar then covers all W x H pixels anyway. A failed ASSERT here leaves only the helper, and
    // the calling test runs on.
    ASSERT_TRUE(load(7, Picture{1, 1, {colour}}));
    ASSERT_TRUE(screen.drawBar(7, 0, 0, W, H, 0));
  }

  // Must stay declared before the screen: members are built in this order and the screen's
  // constructor is given the display.
  RecordingDisplay display;
  Screen screen;
  TempFolder folder;
  int files = 0;
};

TEST_F(ScreenTest, NewSurfaceIsBlackAndPresentShowsTheBackBuffer) {
  screen.presentBackBuffer();
  ASSERT_EQ(display.presents, 1);
  EXPECT_EQ(display.shown, std::vector<uint32_t>(W * H, 0));

  ASSERT_TRUE(load(1, gradient(3, 2)));
  ASSERT_TRUE(screen.drawImage(1, 5, 7));
  screen.presentBackBuffer();
  EXPECT_EQ(display.shown, buffer());
  // The picture's top left pixel belongs at (5, 7), which is index 7 * W + 5 in the row-by-row
  // buffer.
  EXPECT_EQ(display.shown[7 * W + 5], gradient(3, 2).at(0, 0));

  screen.clearBackBuffer();
  EXPECT_EQ(buffer(), std::vector<uint32_t>(W * H, 0));
}

TEST_F(ScreenTest, LoadsThroughTheGamesBackslashNames) {
  folder.writePicture("pic.bmp", gradient(2, 2));
  std::string gameName = folder.path("pic.bmp");
  // Only the last separator is turned round, so the file exists under its ordinary path while the
  // loader is handed a name with a backslash before "pic.bmp".
  gameName[gameName.rfind('/')] = '\\';
  ASSERT_TRUE(screen.loadImage(0, gameName, false, 0));
  EXPECT_EQ(screen.slot(0).width, 2);
  EXPECT_EQ(screen.slot(0).image.pixels, gradient(2, 2).pixels);
}

// Bad files, each generated here: refused, slot empty, back buffer untouched.
TEST_F(ScreenTest, RefusesBadFilesWithoutChangingAnything) {
  // 54 header bytes and 4 rows of 12 pixel bytes, 102 in all; a row of 12 needs no padding. Each
  // bad file below is this one with a single thing spoiled, except the one filled with 'x'.
  const std::vector<uint8_t> good = encodeBmp24(gradient(4, 4).pixels.data(), 4, 4);
  std::vector<uint8_t> truncated(good.begin(), good.end() - 20);
  std::vector<uint8_t> huge = good;
  // The fields are little-endian, so A0 86 01 reads as 0x0186A0; the fourth byte is already 0 in
  // the small original.
  for (int at : {18, 22}) {  // width and height: 100000 (0x186A0)
    huge[at] = 0xA0;
    huge[at + 1] = 0x86;
    huge[at + 2] = 0x01;
  }
  std::vector<uint8_t> bigInSmallFile = good;
  for (int at : {18, 22}) {  // width and height: 8000 (0x1F40), a sane size but not this file's
    bigInSmallFile[at] = 0x40;
    bigInSmallFile[at + 1] = 0x1F;
  }
  std::vector<uint8_t> notBmp(good.size(), 'x');
  std::vector<uint8_t> wrongMagic = good;
  wrongMagic[0] = 'P';
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 54);
  std::vector<uint8_t> runLength = good;
  runLength[30] = 1;  // claims RLE8 compression

  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing file", folder.path("absent.bmp")},
      {"empty file", folder.writeBytes("empty.bmp", {})},
      {"truncated pixels", folder.writeBytes("truncated.bmp", truncated)},
      {"header only", folder.writeBytes("header.bmp", headerOnly)},
      {"100000 x 100000", folder.writeBytes("huge.bmp", huge)},
      {"8000 x 8000 in 102 bytes", folder.writeBytes("big.bmp", bigInSmallFile)},
      {"not a BMP", folder.writeBytes("text.bmp", notBmp)},
      {"wrong magic", folder.writeBytes("magic.bmp", wrongMagic)},
      {"run-length claim", folder.writeBytes("rle.bmp", runLength)},
      {"a folder", folder.path("")},
  };
  paintBackdrop();
  const std::vector<uint32_t> before = buffer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The slot is empty before each case, so a failed load must leave the backdrop alone.
    // Reloading an occupied slot clears the buffer even on failure, which is tested separately.
    EXPECT_FALSE(screen.loadImage(PieceSlot, c.path, true, KeyGreen));
    EXPECT_FALSE(screen.slot(PieceSlot).loaded());
    // A 1 x 1 tile with index 0 fits any loaded picture, so only the empty slot can explain the
    // refusal.
    EXPECT_FALSE(screen.drawTile(PieceSlot, 0, 0, 1, 1, 0));
    EXPECT_EQ(buffer(), before);
  }
}

TEST_F(ScreenTest, SlotOutsideRangeChangesNothing) {
  ASSERT_TRUE(load(3, gradient(2, 2)));
  const std::string good = folder.writePicture("good.bmp", gradient(2, 2));
  paintBackdrop();
  const std::vector<uint32_t> before = buffer();
  // SlotCount is the first number past the end. The file is a good one, so the refusal must come
  // from the slot number.
  for (int slot : {SlotCount, -1, INT_MAX}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(screen.loadImage(slot, good, false, 0));
    EXPECT_FALSE(screen.drawImage(slot, 0, 0));
    EXPECT_FALSE(screen.drawTile(slot, 0, 0, 1, 1, 0));
    EXPECT_FALSE(screen.drawBar(slot, 0, 0, 5, 5, 0));
    EXPECT_FALSE(screen.drawText(slot, 0, 0, "A"));
    EXPECT_FALSE(screen.keepBackBuffer(slot));
  }
  EXPECT_EQ(buffer(), before);
  EXPECT_TRUE(screen.slot(3).loaded());
  // Slot 3 was loaded above and 7 holds the backdrop colour, so both are left out here.
  for (int slot : {0, 1, 2, 4, 5, 6}) EXPECT_FALSE(screen.slot(slot).loaded());
}

TEST_F(ScreenTest, ReloadClearsBackBufferEvenWhenTheNewLoadFails) {
  ASSERT_TRUE(load(BackgroundSlot, gradient(4, 4)));
  // The first pass replaces the 4 x 4 picture with a 2 x 3 one; the second finds that one loaded
  // and fails to replace it, which must leave the slot empty.
  for (bool newLoadWorks : {true, false}) {
    SCOPED_TRACE(newLoadWorks);
    paintBackdrop();
    ASSERT_TRUE(screen.drawImage(BackgroundSlot, 0, 0));
    const std::string path =
        newLoadWorks ? folder.writePicture("again.bmp", gradient(2, 3)) : folder.path("absent.bmp");
    EXPECT_EQ(screen.loadImage(BackgroundSlot, path, false, 0), newLoadWorks);
    EXPECT_EQ(buffer(), std::vector<uint32_t>(W * H, 0));
    EXPECT_EQ(screen.slot(BackgroundSlot).loaded(), newLoadWorks);
  }
  EXPECT_FALSE(screen.drawImage(BackgroundSlot, 0, 0));
}

TEST_F(ScreenTest, OnlyTheExactKeyColourIsTransparent) {
  // The near misses are each one step from the key in a single channel: green 0xFE, red 0x01 and
  // blue 0x01.
  const Picture p{3,
                  2,
                  {PixelGreen, 0x00FE00, 0x01FF00,  //
                   0x00FF01, 0xFF0000, PixelGreen}};
  ASSERT_TRUE(load(PieceSlot, p, true));
  const ImageSlot& s = screen.slot(PieceSlot);
  ASSERT_TRUE(s.hasMask);
  ASSERT_TRUE(s.hasMaskedImage);
  // The mask is white where the backdrop shows through and the masked image is black there. So
  // (backdrop & mask) | maskedImage gives the backdrop at key pixels and the picture's own colour
  // elsewhere.
  EXPECT_EQ(s.mask(), (std::vector<uint32_t>{0xFFFFFF, 0, 0, 0, 0, 0xFFFFFF}));
  EXPECT_EQ(s.maskedImage(), (std::vector<uint32_t>{0, 0x00FE00, 0x01FF00, 0x00FF01, 0xFF0000, 0}));
  EXPECT_EQ(s.image.pixels, p.pixels);

  paintBackdrop();
  ASSERT_TRUE(screen.drawImage(PieceSlot, 10, 20));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const uint32_t expected = p.at(x, y) == PixelGreen ? Backdrop : p.at(x, y);
      EXPECT_EQ(screen.pixel(10 + x, 20 + y), expected) << x << "," << y;
    }
  }
}

TEST_F(ScreenTest, KeyedPictureWithoutKeyColourDrawsOpaque) {
  // The black pixel must cover the backdrop too: black stands for "nothing here" in a masked
  // image, but not in a picture without key pixels.
  const Picture p{2, 2, {0x00FE00, 0x000000, 0xFFFFFF, 0x00FF01}};
  ASSERT_TRUE(load(StomachSlot, p, true));
  const ImageSlot& s = screen.slot(StomachSlot);
  EXPECT_TRUE(s.hasMask);
  EXPECT_EQ(s.mask(), std::vector<uint32_t>(4, 0));
  EXPECT_FALSE(s.hasMaskedImage);
  paintBackdrop();
  ASSERT_TRUE(screen.drawImage(StomachSlot, 0, 0));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(screen.pixel(i % 2, i / 2), p.pixels[i]);
}

TEST_F(ScreenTest, UnkeyedLoadHasNoMaskAndCopiesGreen) {
  ASSERT_TRUE(load(FontSlot, Picture{1, 1, {PixelGreen}}, false));
  EXPECT_FALSE(screen.slot(FontSlot).hasMask);
  EXPECT_FALSE(screen.slot(FontSlot).hasMaskedImage);
  paintBackdrop();
  ASSERT_TRUE(screen.drawImage(FontSlot, 0, 0));
  EXPECT_EQ(screen.pixel(0, 0), PixelGreen);
}

// A sheet of 3 x 2 cells of 4 x 3 pixels with a 2-pixel remainder on the
// right and a 1-row remainder below, which no cell may use.
TEST_F(ScreenTest, TileCellsAreNumberedRowByRow) {
  const Picture sheet = gradient(14, 7);
  ASSERT_TRUE(load(PieceSlot, sheet));
  // With 14 / 4 = 3 columns, index 5 is column 5 % 3 = 2 and row 5 / 3 = 1, so its pixels start at
  // (8, 3) in the sheet.
  const struct { int index, column, row; } cells[] = {{0, 0, 0}, {2, 2, 0}, {3, 0, 1}, {5, 2, 1}};
  for (const auto& c : cells) {
    SCOPED_TRACE(c.index);
    screen.clearBackBuffer();
    ASSERT_TRUE(screen.drawTile(PieceSlot, 100, 50, 4, 3, c.index));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(screen.pixel(100 + x, 50 + y), sheet.at(c.column * 4 + x, c.row * 3 + y));
      }
    }
    // The pixels just right of and just below the 4 x 3 tile must still be black, which shows that
    // the draw stopped at the cell's edge.
    EXPECT_EQ(screen.pixel(104, 50), 0u);
    EXPECT_EQ(screen.pixel(100, 53), 0u);
  }
}

TEST_F(ScreenTest, RefusesTilesOutsideTheSheet) {
  ASSERT_TRUE(load(PieceSlot, gradient(14, 7)));
  // Each case breaks one limit of the 14 x 7 sheet. Cells of 4 x 3 give 3 * 2 = 6 of them, so 6 is
  // the first index refused.
  const struct {
    const char* what;
    int tileWidth, tileHeight, index;
  } cases[] = {
      {"zero width", 0, 3, 0},        {"negative width", -4, 3, 0},
      {"wider than sheet", 15, 3, 0}, {"zero height", 4, 0, 0},
      {"taller than sheet", 4, 8, 0}, {"index past last cell", 4, 3, 6},
      {"negative index", 4, 3, -1},   {"huge index", 4, 3, INT_MAX},
  };
  paintBackdrop();
  const std::vector<uint32_t> before = buffer();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(screen.drawTile(PieceSlot, 0, 0, c.tileWidth, c.tileHeight, c.index));
  }
  EXPECT_EQ(buffer(), before);
  EXPECT_TRUE(screen.drawTile(PieceSlot, 0, 0, 14, 7, 0));  // the whole sheet is one cell
}

TEST_F(ScreenTest, KeyedTileKeepsBackdropUnderKeyPixels) {
  Picture sheet = gradient(8, 4);
  // Sheet pixel (5, 1) is (1, 1) within cell 1, so the backdrop must show at (31, 41) on the
  // screen. The key pixel in cell 0 would show up at (30, 40) if transparency were read from the
  // wrong cell.
  sheet.pixels[1 * 8 + 5] = PixelGreen;  // inside cell 1 (columns 4..7)
  sheet.pixels[0] = PixelGreen;          // inside cell 0, must not matter
  ASSERT_TRUE(load(PieceSlot, sheet, true));
  paintBackdrop();
  ASSERT_TRUE(screen.drawTile(PieceSlot, 30, 40, 4, 4, 1));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t expected = (x == 1 && y == 1) ? Backdrop : sheet.at(4 + x, y);
      EXPECT_EQ(screen.pixel(30 + x, 40 + y), expected) << x << "," << y;
    }
  }
}

// The whole buffer against a plain model of a clipped copy.
struct ClipCase {
  const char* what;
  int x, y;
};

class ScreenClipTest : public ScreenTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ScreenClipTest, DrawsClipAtEveryEdge) {
  const ClipCase c = GetParam();
  Picture p = gradient(5, 4);
  p.pixels[6] = PixelGreen;
  ASSERT_TRUE(load(PieceSlot, p, true));
  ASSERT_TRUE(load(ColourSlot, Picture{3, 1, {1, 2, 0xABCDEF}}));
  for (bool bar : {false, true}) {
    SCOPED_TRACE(bar ? "drawBar" : "drawImage");
    paintBackdrop();
    // A draw that lies wholly off the screen still returns true; only the pixels tell that nothing
    // was drawn.
    ASSERT_TRUE(bar ? screen.drawBar(ColourSlot, c.x, c.y, 5, 4, 2)
                    : screen.drawImage(PieceSlot, c.x, c.y));
    int differences = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        // Worked out in 64 bits because 0 - INT_MIN does not fit in an int.
        const int64_t px = int64_t{x} - c.x, py = int64_t{y} - c.y;
        uint32_t expected = Backdrop;
        if (px >= 0 && px < 5 && py >= 0 && py < 4) {
          const uint32_t source = bar ? 0xABCDEF : p.at(static_cast<int>(px), static_cast<int>(py));
          if (source != PixelGreen) expected = source;
        }
        // Counted rather than expected one by one, so a wrong draw gives one failure and not one
        // for every pixel.
        differences += screen.pixel(x, y) != expected;
      }
    }
    EXPECT_EQ(differences, 0);
  }
}

// The picture is 5 x 4, so "top left" at (-4, -3) leaves only its last pixel visible, at (0, 0),
// while "off left" at -5 ends just short of column 0.
INSTANTIATE_TEST_SUITE_P(Edges, ScreenClipTest,
                         ::testing::Values(ClipCase{"left", -2, 100}, ClipCase{"right", W - 3, 100},
                                           ClipCase{"top", 100, -3}, ClipCase{"bottom", 100, H - 1},
                                           ClipCase{"top left", -4, -3},
                                           ClipCase{"bottom right", W - 1, H - 2},
                                           ClipCase{"off left", -5, 0},
                                           ClipCase{"off bottom", 0, H},
                                           ClipCase{"far off", INT_MIN, INT_MAX},
                                           ClipCase{"far off 2", INT_MAX, INT_MIN}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "top left" becomes "top_left".
                           for (char& ch : name) ch = ch == ' ' ? '_' : ch;
                           return name;
                         });

TEST_F(ScreenTest, BarStretchesOneSourcePixelAndIgnoresTheMask) {
  ASSERT_TRUE(load(ColourSlot, Picture{3, 2, {0x111111, 0x222222, PixelGreen, 1, 2, 3}}, true));
  paintBackdrop();
  const std::vector<uint32_t> before = buffer();
  // An empty or negative size succeeds and draws nothing, unlike a column outside the picture,
  // which is refused.
  const struct { int width, height; } empty[] = {{19, 0}, {0, 50}, {-3, 10}, {10, -3}};
  for (const auto& e : empty) EXPECT_TRUE(screen.drawBar(ColourSlot, 10, 10, e.width, e.height, 2));
  EXPECT_EQ(buffer(), before);
  EXPECT_FALSE(screen.drawBar(ColourSlot, 10, 10, 5, 5, 3));  // column outside the picture
  EXPECT_EQ(buffer(), before);

  ASSERT_TRUE(screen.drawBar(ColourSlot, 10, 20, 19, 30, 2));
  // Scans one pixel beyond the bar on each side: it fills columns 10 to 28 and rows 20 to 49.
  // Column 2 holds the key green in the top row, and it must be drawn although the slot is keyed.
  for (int y = 19; y <= 50; ++y) {
    for (int x = 9; x <= 29; ++x) {
      const bool inside = x >= 10 && x < 29 && y >= 20 && y < 50;
      EXPECT_EQ(screen.pixel(x, y), inside ? PixelGreen : Backdrop) << x << "," << y;
    }
  }
}

TEST_F(ScreenTest, ReleaseEmptiesEverySlot) {
  ASSERT_TRUE(load(0, gradient(2, 2)));
  // One plain and one keyed slot, so that release is tried on a picture with a mask as well.
  ASSERT_TRUE(load(2, gradient(2, 2), true));
  EXPECT_TRUE(screen.releaseSurface());
  for (int slot = 0; slot < SlotCount; ++slot) EXPECT_FALSE(screen.slot(slot).loaded());
  EXPECT_FALSE(screen.drawImage(0, 0, 0));
}

}  // namespace
}  // namespace pelundario
