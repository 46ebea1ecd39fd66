// The screen redraws only where a frame's drawing differs from the frame
// before and tells the display which rows changed. Both shortcuts are
// checked against a plain model that draws every operation in full: after
// every present the back buffer, and a window that takes only the rows it
// is told about, must equal the model exactly. A stale pixel anywhere fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "gfx_fixtures.h"

namespace pelundario {
namespace {

using testing::gradient;
using testing::Picture;
using testing::TempFolder;

constexpr int W = platform::ScreenWidth;
constexpr int H = platform::ScreenHeight;
constexpr uint32_t Key = 0x00FF00;  // the pure green key in pixel form

// A window that, like the SDL presenter, copies only the rows it is told
// may have changed.
class BandWindow : public platform::Display {
 public:
  void present(const uint32_t* pixels) override { presentRows(pixels, 0, H); }
  void presentRows(const uint32_t* pixels, int firstRow, int rowCount) override {
    ASSERT_GE(firstRow, 0);
    ASSERT_GE(rowCount, 0);
    ASSERT_LE(firstRow + rowCount, H);
    std::copy(pixels + firstRow * W, pixels + (firstRow + rowCount) * W,
              shown.begin() + firstRow * W);
    lastRowCount = rowCount;
  }
  std::vector<uint32_t> shown = std::vector<uint32_t>(W * H, 0xDEAD);  // never a real frame
  int lastRowCount = -1;
};

// The drawing operations in their plainest form: every pixel of every
// operation drawn in full, clipped at the edges, the key colour skipped.
class Model {
 public:
  struct Slot {
    Picture picture{0, 0, {}};
    bool keyed = false;
  };

  void load(int slot, const Picture& p, bool keyed) {
    if (slots[slot].picture.width > 0) clear();  // a reload clears, as the screen's does
    slots[slot] = {p, keyed};
  }
  void clear() { std::fill(buffer.begin(), buffer.end(), 0); }
  void image(int slot, int x, int y) {
    const Picture& p = slots[slot].picture;
    copy(slot, 0, 0, p.width, p.height, x, y);
  }
  void tile(int slot, int x, int y, int tw, int th, int index) {
    const Picture& p = slots[slot].picture;
    const int columns = p.width / tw;
    if (index >= columns * (p.height / th)) return;
    copy(slot, tw * (index % columns), th * (index / columns), tw, th, x, y);
  }
  void bar(int slot, int x, int y, int w, int h, int column) {
    const uint32_t colour = slots[slot].picture.pixels[column];
    for (int row = std::max(y, 0); row < std::min(y + h, H); ++row) {
      for (int col = std::max(x, 0); col < std::min(x + w, W); ++col)
        buffer[row * W + col] = colour;
    }
  }
  void text(int slot, int x, int y, const std::string& s) {
    int penX = x;
    int penY = y;
    for (char c : s) {
      if (c == '\n') {
        penX = x;
        penY += 16;
        continue;
      }
      tile(slot, penX, penY, 16, 16, static_cast<unsigned char>(c));
      penX += 16;
    }
  }

  std::vector<uint32_t> buffer = std::vector<uint32_t>(W * H, 0);
  Slot slots[SlotCount];

 private:
  void copy(int slot, int sx, int sy, int w, int h, int x, int y) {
    const Slot& s = slots[slot];
    for (int row = 0; row < h; ++row) {
      for (int col = 0; col < w; ++col) {
        if (x + col < 0 || x + col >= W || y + row < 0 || y + row >= H) continue;
        const uint32_t pixel = s.picture.at(sx + col, sy + row);
        if (s.keyed && pixel == Key) continue;
        buffer[(y + row) * W + x + col] = pixel;
      }
    }
  }
};

// Pictures for every kind of operation: two whole-screen backgrounds, a
// keyed tile sheet, a 16 x 16 font sheet, a keyed bar palette, a keyed
// whole-screen overlay (not a cover) and a small opaque picture.
Picture keyedSheet(int width, int height, uint32_t base) {
  Picture p = gradient(width, height, base);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((x + 2 * y) % 5 == 0) p.pixels[y * width + x] = Key;
    }
  }
  return p;
}

enum Slots { Font = 0, Back = 1, Sheet = 2, Palette = 4, Title = 5, Overlay = 6, Small = 7 };

class RedrawTest : public ::testing::Test {
 public:
  RedrawTest() : screen(window) {
    screen.createSurface();
    load(Font, gradient(64, 64, 0x300000), false);  // glyphs 0..15
    load(Back, gradient(W, H, 0x100000), false);
    load(Sheet, keyedSheet(64, 32, 0x500000), true);  // two 32 x 32 tiles
    load(Palette, Picture{4, 1, {0x112233, Key, 0x445566, 0x778899}}, true);
    load(Title, gradient(W, H, 0x200000), false);
    load(Overlay, keyedSheet(W, H, 0x600000), true);
    load(Small, gradient(100, 50, 0x700000), false);
    present();
  }

  void load(int slot, const Picture& p, bool keyed) {
    const std::string name = std::to_string(files++).append(".bmp");
    ASSERT_TRUE(screen.loadImage(slot, folder.writePicture(name, p), keyed, KeyGreen));
    model.load(slot, p, keyed);
  }

  void image(int slot, int x, int y) {
    screen.drawImage(slot, x, y);
    model.image(slot, x, y);
  }
  void tile(int x, int y, int index, int size = 32) {
    screen.drawTile(Sheet, x, y, size, size, index);
    model.tile(Sheet, x, y, size, size, index);
  }
  void bar(int x, int y, int w, int h, int column) {
    screen.drawBar(Palette, x, y, w, h, column);
    model.bar(Palette, x, y, w, h, column);
  }
  void text(int x, int y, const std::string& s) {
    screen.drawText(Font, x, y, s.c_str());
    model.text(Font, x, y, s);
  }
  void clear() {
    screen.clearBackBuffer();
    model.clear();
  }
  void systemText(int x, int y, const char* s) {
    screen.drawSystemText(x, y, s);
    platform::drawSystemText(model.buffer.data(), x, y, s);
  }

  // Presents and checks the buffer and the window against the model.
  void present() {
    screen.presentBackBuffer();
    expectBuffer("back buffer", {screen.backBuffer(), screen.backBuffer() + W * H});
    expectBuffer("window", window.shown);
  }
  void expectBuffer(const char* what, const std::vector<uint32_t>& actual) {
    for (int i = 0; i < W * H; ++i) {
      if (actual[i] != model.buffer[i]) {
        ADD_FAILURE() << what << " differs first at (" << i % W << ", " << i / W
                      << "): " << std::hex << actual[i] << " instead of " << model.buffer[i];
        return;
      }
    }
  }

  BandWindow window;
  Screen screen;
  Model model;
  TempFolder folder;
  int files = 0;
};

// Two frames in a row; after each the pictures must match, and a repeated
// frame must tell the window that nothing changed.
struct FramePair {
  const char* name;
  void (*first)(RedrawTest&);
  void (*second)(RedrawTest&);
  bool secondChangesNothing;
};

const FramePair FramePairs[] = {
    {"same frame again",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(10, 10, 0), t.text(80, 338, "\x01\x02\x03"); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(10, 10, 0), t.text(80, 338, "\x01\x02\x03"); },
     true},
    {"a tile moves", [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(10, 10, 0); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(300, 200, 0); }, false},
    {"a tile changes kind in place", [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(40, 40, 0); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(40, 40, 1); }, false},
    {"the last tile goes",
     [](RedrawTest& t) {
       t.image(Back, 0, 0), t.tile(0, 0, 0), t.tile(64, 0, 1), t.tile(600, 340, 1);
     },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(0, 0, 0), t.tile(64, 0, 1); }, false},
    {"the first tile goes, the rest shift down the list",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(0, 0, 0), t.tile(64, 0, 1); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(64, 0, 1); }, false},
    {"overlapping keyed tiles swap order",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(100, 100, 0), t.tile(116, 108, 1); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(116, 108, 1), t.tile(100, 100, 0); }, false},
    {"a tile under an unchanged one moves",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(100, 100, 0), t.tile(110, 110, 1); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(104, 96, 0), t.tile(110, 110, 1); }, false},
    {"the background changes", [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(5, 5, 1); },
     [](RedrawTest& t) { t.image(Title, 0, 0), t.tile(5, 5, 1); }, false},
    {"a bar shrinks", [](RedrawTest& t) { t.image(Back, 0, 0), t.bar(20, 100, 8, 200, 0); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.bar(20, 250, 8, 50, 0); }, false},
    {"a bar changes colour only",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.bar(20, 100, 8, 20, 0); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.bar(20, 100, 8, 20, 2); }, false},
    {"one digit of a text line",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.text(80, 338, "\x05\x06\x07"); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.text(80, 338, "\x05\x09\x07"); }, false},
    {"a text grows a line", [](RedrawTest& t) { t.clear(), t.text(0, 0, "\x01\x02"); },
     [](RedrawTest& t) { t.clear(), t.text(0, 0, "\x01\x02\n\x03\x04"); }, false},
    {"a text is drawn on the last frame without a cover",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(200, 150, 0); },
     [](RedrawTest& t) { t.text(180, 160, "\x0a\x0b\x0c"); }, false},
    {"an empty frame keeps the last picture",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(200, 150, 0); }, [](RedrawTest&) {}, true},
    {"cleared to black", [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(200, 150, 0); },
     [](RedrawTest& t) { t.clear(); }, false},
    {"a keyed whole-screen picture is drawn on top, not as a cover",
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(0, 0, 1); },
     [](RedrawTest& t) { t.image(Back, 0, 0), t.tile(0, 0, 1), t.image(Overlay, 0, 0); }, false},
    {"a whole-screen picture off the origin is drawn on top, not as a cover",
     [](RedrawTest& t) { t.image(Title, 0, 0), t.tile(0, 0, 1); },
     [](RedrawTest& t) { t.image(Back, 7, -3); }, false},
    {"many scattered tiles all move",
     [](RedrawTest& t) {
       t.image(Back, 0, 0);
       for (int i = 0; i < 40; ++i) t.tile((i * 97) % W, (i * 53) % H, i % 2);
     },
     [](RedrawTest& t) {
       t.image(Back, 0, 0);
       for (int i = 0; i < 40; ++i) t.tile((i * 97) % W + 3, (i * 53) % H + 2, i % 2);
     },
     false},
    {"pictures clipped at every edge move",
     [](RedrawTest& t) {
       t.image(Back, 0, 0), t.image(Small, -30, -20), t.image(Small, W - 40, H - 10),
           t.tile(-16, 200, 0);
     },
     [](RedrawTest& t) {
       t.image(Back, 0, 0), t.image(Small, -31, -20), t.image(Small, W - 40, H - 11),
           t.tile(W - 8, 200, 0);
     },
     false},
};

class RedrawPairTest : public RedrawTest, public ::testing::WithParamInterface<FramePair> {};

TEST_P(RedrawPairTest, MatchesFullDrawingAfterEachFrame) {
  const FramePair& c = GetParam();
  c.first(*this);
  present();
  c.second(*this);
  present();
  if (c.secondChangesNothing) {
    EXPECT_EQ(window.lastRowCount, 0);
  }
  // And back: the first frame's drawing over the second's.
  c.first(*this);
  present();
}

INSTANTIATE_TEST_SUITE_P(Frames, RedrawPairTest, ::testing::ValuesIn(FramePairs),
                         [](const ::testing::TestParamInfo<FramePair>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST_F(RedrawTest, ReloadedSlotIsDrawnAfreshWithTheSameArguments) {
  clear(), tile(50, 50, 0);
  present();
  load(Sheet, keyedSheet(64, 32, 0x0C0000), true);  // clears: the same frame follows at once
  clear(), tile(50, 50, 0);
  present();
  image(Back, 0, 0), tile(50, 50, 0);
  present();
  load(Sheet, keyedSheet(64, 32, 0x0A0000), true);  // clears the buffer
  present();
  image(Back, 0, 0), tile(50, 50, 0);
  present();
  load(Back, gradient(W, H, 0x0B0000), false);
  image(Back, 0, 0), tile(50, 50, 0);
  present();
}

TEST_F(RedrawTest, ReadingBetweenOperationsSeesTheDrawingSoFar) {
  image(Back, 0, 0), tile(50, 50, 0), tile(90, 50, 1);
  present();
  image(Back, 0, 0);
  expectBuffer("after the cover alone", {screen.backBuffer(), screen.backBuffer() + W * H});
  tile(50, 50, 0);
  EXPECT_EQ(screen.pixel(91, 51), model.buffer[51 * W + 91]);
  present();
}

TEST_F(RedrawTest, SystemTextUnderAndOverDrawing) {
  clear(), tile(0, 0, 1);
  systemText(0, 0, "Now loading");
  tile(40, 0, 0);
  present();
  image(Back, 0, 0), tile(40, 0, 0);
  present();
}

TEST_F(RedrawTest, MoreOperationsThanItComparesStillDrawExactly) {
  const int count = static_cast<int>(FrameComposer::MaxOps) + 100;
  for (int frame = 0; frame < 3; ++frame) {
    image(Back, 0, 0);
    for (int i = 0; i < count; ++i) tile((i * 37 + frame * 5) % W, (i * 11) % H, i % 2, 16);
    present();
  }
  image(Back, 0, 0), tile(3, 3, 0);
  present();
}

// A long run of frames, each the last one changed a little as a game's
// are: a tile moved, swapped, added or dropped, a bar resized, now and then
// a new background, a clear, a frame without a cover, or an unchanged one.
TEST_F(RedrawTest, ManyFramesOfSmallChangesMatchFullDrawing) {
  struct Op {
    int kind;  // 0 tile, 1 bar, 2 text, 3 small picture
    int x, y, arg;
  };
  uint32_t seed = 12345;
  const auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  std::vector<Op> ops;
  for (int i = 0; i < 40; ++i)
    ops.push_back({next(4), next(W + 64) - 32, next(H + 64) - 32, next(4)});
  const char* texts[] = {"\x01\x02\x03", "\x01\x04\x03", "\x0f\n\x0e", "\x07"};
  for (int frame = 0; frame < 300; ++frame) {
    switch (next(10)) {
      case 0:
        ops[next(ops.size())].x += next(65) - 32;
        break;
      case 1:
        std::swap(ops[next(ops.size())], ops[next(ops.size())]);
        break;
      case 2:
        ops.push_back({next(4), next(W), next(H), next(4)});
        break;
      case 3:
        if (ops.size() > 1) ops.erase(ops.begin() + next(ops.size()));
        break;
      case 4:
        ops[next(ops.size())].arg = next(4);
        break;
      default:
        break;  // unchanged
    }
    const int base = next(20);
    if (base == 0) {
      clear();
    } else if (base == 1) {
      image(Title, 0, 0);
    } else if (base != 2) {  // 2: drawn on top of the last frame
      image(Back, 0, 0);
    }
    for (const Op& op : ops) {
      switch (op.kind) {
        case 0:
          tile(op.x, op.y, op.arg % 2);
          break;
        case 1:
          bar(op.x, op.y, 6, 10 * op.arg + 1, op.arg);
          break;
        case 2:
          text(op.x, op.y, texts[op.arg]);
          break;
        default:
          image(Small, op.x, op.y);
          break;
      }
    }
    present();
    if (HasFailure()) {
      ADD_FAILURE() << "at frame " << frame;
      return;
    }
  }
}

}  // namespace
}  // namespace pelundario
