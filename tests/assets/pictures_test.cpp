// The committed pictures: that the generator still makes them byte for byte,
// and the properties the game's drawing code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "generator.h"
#include "png_writer.h"

namespace pelundario::assets {
namespace {

using testing::Picture;

constexpr uint32_t Key = 0x00FF00;
const std::string Source = PELUNDARIO_SOURCE_DIR;

Picture load(const std::string& name) {
  Picture p;
  const bool ok = testing::decodeBmp(testing::readBytes(Source + "/data/img/" + name), p);
  EXPECT_TRUE(ok) << name << " is not a readable 24-bit uncompressed BMP";
  return p;
}

// Key pixels of the w x h cell at (cx, cy) that cannot be reached from the
// cell's border through key pixels: flecks or holes of key inside a shape.
int enclosedKeyPixels(const Picture& p, int cx, int cy, int w, int h) {
  std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
  std::vector<std::pair<int, int>> todo;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h || seen[y * w + x]) return;
    if (p.at(cx + x, cy + y) != Key) return;
    seen[y * w + x] = 1;
    todo.push_back({x, y});
  };
  for (int x = 0; x < w; ++x) visit(x, 0), visit(x, h - 1);
  for (int y = 0; y < h; ++y) visit(0, y), visit(w - 1, y);
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
  }
  int enclosed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (p.at(cx + x, cy + y) == Key && !seen[y * w + x]) ++enclosed;
  return enclosed;
}

std::vector<bool> opaqueShape(const Picture& p, int cx, int cy, int size) {
  std::vector<bool> shape;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) shape.push_back(p.at(cx + x, cy + y) != Key);
  return shape;
}

TEST(GeneratedPictures, GeneratorReproducesEveryCommittedFile) {
  const std::vector<AssetFile> files = generateAssets();
  ASSERT_FALSE(files.empty());
  for (const AssetFile& f : files) {
    const std::vector<uint8_t> committed = testing::readBytes(Source + "/" + f.path);
    EXPECT_FALSE(committed.empty()) << f.path << " is missing";
    EXPECT_TRUE(committed == f.bytes)
        << f.path << " differs from the generator's output: run pelundario-assets " << Source
        << " and commit the result";
  }
}

TEST(GeneratedPictures, EachPictureHasItsSize) {
  struct Case {
    const char* name;
    int width, height;
  };
  constexpr Case Cases[] = {
      {"kirobast.bmp", 256, 256}, {"gamebg.bmp", 640, 360}, {"parts.bmp", 320, 32},
      {"stomach.bmp", 384, 64},   {"title.bmp", 640, 360},  {"icon.bmp", 32, 32},
      {"icon16.bmp", 16, 16},     {"titlebase.bmp", 640, 360}, {"gamebgbase.bmp", 640, 360},
      {"stomachbase.bmp", 384, 64},
      {"hints.bmp", 192, 1060},
  };
  for (const Case& c : Cases) {
    const Picture p = load(c.name);
    EXPECT_EQ(p.width, c.width) << c.name;
    EXPECT_EQ(p.height, c.height) << c.name;
  }
  const Picture strip = load("color.bmp");
  EXPECT_GE(strip.width, 3);
  EXPECT_GE(strip.height, 1);
}

TEST(GeneratedPictures, KeyGreenOnlySurroundsShapesInKeyedPictures) {
  struct Case {
    const char* name;
    int cell;  // cell size; every cell is checked on its own
    int cells;
  };
  constexpr Case Cases[] = {
      {"parts.bmp", 32, 10}, {"stomach.bmp", 64, 5}, {"icon.bmp", 32, 1}, {"icon16.bmp", 16, 1}};
  for (const Case& c : Cases) {
    const Picture p = load(c.name);
    for (int i = 0; i < c.cells && (i + 1) * c.cell <= p.width; ++i)
      EXPECT_EQ(enclosedKeyPixels(p, i * c.cell, 0, c.cell, c.cell), 0)
          << c.name << " cell " << i << " has key green inside its shape";
  }
  const Picture strip = load("color.bmp");
  for (uint32_t px : strip.pixels) EXPECT_NE(px, Key) << "color.bmp holds key green";
  EXPECT_NE(strip.at(2, 0), 0u) << "the speed bar would be black";

  // The empty cell and both lamps are opaque, the kinds and the vanishing piece are keyed.
  const Picture parts = load("parts.bmp");
  for (int cell = 0; cell < 10; ++cell) {
    const std::vector<bool> shape = opaqueShape(parts, cell * 32, 0, 32);
    const int opaque = static_cast<int>(std::count(shape.begin(), shape.end(), true));
    if (cell == 0 || cell == 8 || cell == 9)
      EXPECT_EQ(opaque, 32 * 32) << "cell " << cell;
    else
      EXPECT_LT(opaque, 32 * 32) << "cell " << cell << " has no key around it";
  }
}

TEST(GeneratedPictures, SpeedFrameIsSeeThroughExactlyOverTheBar) {
  const Picture p = load("stomach.bmp");
  constexpr int Cell = 5 * 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool window = x >= 35 && x <= 53 && y >= 6 && y <= 58;
      EXPECT_EQ(p.at(Cell + x, y) == Key, window) << "speed frame pixel (" << x << ", " << y << ")";
    }
}

TEST(GeneratedPictures, PieceKindsDifferInShapeNotOnlyInColour) {
  const Picture p = load("parts.bmp");
  constexpr int MinDifferentPixels = 40;  // of 1024: clearly another outline
  for (int a = 1; a <= 7; ++a)
    for (int b = a + 1; b <= 7; ++b) {
      const std::vector<bool> sa = opaqueShape(p, a * 32, 0, 32),
                              sb = opaqueShape(p, b * 32, 0, 32);
      int differ = 0;
      for (size_t i = 0; i < sa.size(); ++i) differ += sa[i] != sb[i];
      EXPECT_GE(differ, MinDifferentPixels) << "cells " << a << " and " << b << " look alike";
    }
  bool lampsDiffer = false;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) lampsDiffer |= p.at(8 * 32 + x, y) != p.at(9 * 32 + x, y);
  EXPECT_TRUE(lampsDiffer) << "an unlit lamp must not look lit";
}

std::vector<uint32_t> fontCell(const Picture& font, int code) {
  std::vector<uint32_t> px;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) px.push_back(font.at((code % 16) * 16 + x, (code / 16) * 16 + y));
  return px;
}

// Beyond ASCII the font holds the letters of Spanish, German, French,
// Portuguese and Italian at their Latin-1 codes.
bool hasGlyph(int code) {
  constexpr unsigned char Latin1[] = {0xE1, 0xE9, 0xED, 0xF3, 0xFA, 0xF1, 0xFC, 0xF6, 0xE4, 0xDF,
                                      0xE7, 0xE8, 0xE0, 0xEA, 0xF4, 0xE3, 0xF5, 0xEF, 0xEB, 0xEC,
                                      0xF2, 0xF9, 0xE2, 0xEE, 0xFB, 0xA1, 0xBF, 0xAB, 0xBB};
  return (code >= 33 && code <= 126) ||
         std::find(std::begin(Latin1), std::end(Latin1), code) != std::end(Latin1);
}

TEST(GeneratedPictures, FontCoversItsLettersAndNothingElse) {
  const Picture font = load("kirobast.bmp");
  auto cellPixels = [&](int code) { return fontCell(font, code); };
  // The cells are opaque: the ranking screen draws them on black, so any
  // other background would show as a strip behind every line.
  const std::vector<uint32_t> space = cellPixels(32);
  EXPECT_TRUE(std::all_of(space.begin(), space.end(), [](uint32_t c) { return c == 0; }))
      << "the space cell must be black";
  std::set<std::vector<uint32_t>> glyphs;
  for (int code = 0; code < 256; ++code) {
    const std::vector<uint32_t> px = cellPixels(code);
    if (hasGlyph(code)) {
      EXPECT_NE(px, space) << "character " << code << " is blank";
      bool margins = true;
      for (int y = 0; y < 16; ++y) margins &= px[y * 16] == 0 && px[y * 16 + 15] == 0;
      EXPECT_TRUE(margins) << "character " << code << " reaches the left or right edge";
      EXPECT_TRUE(glyphs.insert(px).second) << "character " << code << " repeats another glyph";
    } else if (code != 32) {
      EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint32_t c) { return c == 0; }))
          << "cell " << code << " should be blank";
    }
  }
}

// Texts drawn before the font grew must look as they did: the first 128
// cells hash as they did when the sheet held ASCII alone.
TEST(GeneratedPictures, FontKeepsItsAsciiCellsUnchanged) {
  const Picture font = load("kirobast.bmp");
  uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a over each pixel's four bytes
  for (int code = 0; code < 128; ++code) {
    for (uint32_t pixel : fontCell(font, code)) {
      for (int k = 0; k < 4; ++k) hash = (hash ^ ((pixel >> (8 * k)) & 0xFF)) * 0x100000001b3u;
    }
  }
  EXPECT_EQ(hash, 0xe45a6b028133c3a1u);
}

// The rows of a glyph that hold anything but the black cell, top and bottom.
std::pair<int, int> litRows(const std::vector<uint32_t>& cell) {
  int top = 16, bottom = -1;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (cell[y * 16 + x] != 0) top = std::min(top, y), bottom = std::max(bottom, y);
  return {top, bottom};
}

TEST(GeneratedPictures, LowerCaseHangsBelowTheBaselineAndLookalikesDiffer) {
  const Picture font = load("kirobast.bmp");
  const auto [xTop, baseline] = litRows(fontCell(font, 'n'));
  for (char c : {'a', 'c', 'e', 'm', 'o', 'r', 's', 'u', 'x', 'z'})
    EXPECT_EQ(litRows(fontCell(font, c)), std::make_pair(xTop, baseline)) << c;
  // Tails below the line, bowls at the height of the other small letters:
  // otherwise g, p, q and y read as 9, P, 9 and a tailless y.
  for (char c : {'g', 'j', 'p', 'q', 'y'}) {
    const auto [top, bottom] = litRows(fontCell(font, c));
    EXPECT_GT(bottom, baseline) << c << " has no descender";
    if (c != 'j') {
      EXPECT_EQ(top, xTop) << c << " rises above the small letters";
    }
  }
  constexpr int MinDifferentPixels = 20;  // of 256: five dots at double size
  const std::pair<char, char> Lookalikes[] = {{'1', 'l'}, {'1', 'I'}, {'l', 'I'}, {'0', 'O'},
                                              {'g', '9'}, {'q', '9'}, {'p', 'P'}, {'5', 'S'}};
  for (auto [a, b] : Lookalikes) {
    const std::vector<uint32_t> pa = fontCell(font, a), pb = fontCell(font, b);
    int differ = 0;
    for (size_t i = 0; i < pa.size(); ++i) differ += pa[i] != pb[i];
    EXPECT_GE(differ, MinDifferentPixels) << a << " and " << b << " look alike";
  }
}

TEST(GeneratedPictures, PlayBackgroundMatchesWhatIsDrawnOverIt) {
  const Picture bg = load("gamebg.bmp");
  const Picture parts = load("parts.bmp");
  const Picture font = load("kirobast.bmp");
  // Pieces are keyed, so the background shows around them: every visible
  // well cell must look exactly like the empty-cell tile.
  for (int r = 1; r <= 9; ++r)
    for (int c = 0; c < 8; ++c)
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          ASSERT_EQ(bg.at(68 + 32 * c + x, 16 + 32 * r + y), parts.at(x, y))
              << "well cell (" << c << ", " << r << ")";
  // The score strip continues the opaque font cells past the end of the text.
  for (int y = 0; y < 16; ++y)
    for (int x = 80; x < 640; ++x)
      ASSERT_EQ(bg.at(x, 338 + y), font.at(32 % 16 * 16 + (x - 80) % 16, 32 / 16 * 16 + y))
          << "score strip at (" << x << ", " << 338 + y << ")";
  // The end banners start at (192, 128) over the well; beyond its right wall
  // (x 330) the background holds a tab of the same colour for them, so a
  // banner's opaque cells meet it cleanly. During play the tab carries a row
  // of small diamonds along its middle, so that it never shows empty.
  constexpr int BannerEnd = 192 + 16 * 14;  // "* GAME  OVER *", the longer one
  int beads = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 330; x < BannerEnd; ++x) {
      if (bg.at(x, 128 + y) == font.at(0 + (x - 192) % 16, 32 + y)) continue;
      ASSERT_TRUE(y >= 5 && y <= 9) << "banner tab at (" << x << ", " << 128 + y << ")";
      ++beads;
    }
  EXPECT_GE(beads, 8 * 13) << "pixels of the diamonds on the tab";
}

TEST(GeneratedPictures, DesktopIconIsAWellFormedRgbaPng) {
  const std::string check = "123456789";
  EXPECT_EQ(crc32(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
  const std::string word = "Wikipedia";
  EXPECT_EQ(adler32(reinterpret_cast<const uint8_t*>(word.data()), word.size()), 0x11E60398u);

  const std::vector<uint8_t> png = testing::readBytes(Source + "/dist/pelundario.png");
  ASSERT_GT(png.size(), 33u);
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_TRUE(std::equal(signature, signature + 8, png.begin()));
  auto be32 = [&](size_t at) {
    return uint32_t{png[at]} << 24 | uint32_t{png[at + 1]} << 16 | uint32_t{png[at + 2]} << 8 |
           png[at + 3];
  };
  EXPECT_EQ(be32(16), 256u);  // width
  EXPECT_EQ(be32(20), 256u);  // height
  EXPECT_EQ(png[24], 8);      // bits per sample
  EXPECT_EQ(png[25], 6);      // RGBA
  std::vector<std::string> chunks;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = be32(at);
    ASSERT_LE(at + 12 + length, png.size());
    chunks.emplace_back(png.begin() + static_cast<long>(at + 4),
                        png.begin() + static_cast<long>(at + 8));
    EXPECT_EQ(crc32(png.data() + at + 4, length + 4), be32(at + 8 + length)) << chunks.back();
    at += 12 + length;
  }
  EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

}  // namespace
}  // namespace pelundario::assets
