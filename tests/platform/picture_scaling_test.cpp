// The window's scale on real desktop sizes, where the picture sits in a
// surface, and the scaled copy of changed rows against a plain per-pixel
// model: a wrong offset, a missed clip or a smoothed pixel shows as a
// mismatch, a write outside the band as a changed sentinel.
#include "platform/picture_scaling.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelundario::platform {
namespace {

struct ScaleCase {
  int requested;
  Size usable;
  int expected;
};

TEST(WindowScale, OpensAtTheLargestScaleWithinMostOfTheDesktop) {
  const ScaleCase cases[] = {
      {0, {1920, 1080}, 2},                         // 85% is 1632 x 918: scale 3 would be 1920 wide
      {0, {3840, 2160}, 5},                         // 3264 x 1836 holds 3200 x 1800
      {0, {2560, 1440}, 3},                         // 2176 x 1224 holds 1920 x 1080
      {0, {1920, 1040}, 2},                         // a panel taken off the usable height
      {0, {1366, 768}, 1},   {0, {1280, 720}, 1},   // 85% of exactly scale 2 is less than scale 2
      {0, {1024, 768}, 1},   {0, {3840, 1080}, 2},  // a wide desktop: the height decides
      {0, {1080, 1920}, 1},                         // a portrait one: the width decides
      {0, {800, 400}, 1},                           // less than 640 x 360 within 85%: never below 1
      {0, {0, 0}, 1},                               // no desktop size known
      {-3, {1920, 1080}, 2},                        // below 0 counts as "the largest that fits"
      {1, {3840, 2160}, 1},  {3, {1920, 1080}, 3},  // asked for: the whole usable area may be used
      {4, {1920, 1080}, 3},                         // but never more than it holds
      {16, {3840, 2160}, 6}, {2, {1024, 768}, 1},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(windowScaleFor(c.requested, c.usable), c.expected)
        << "scale " << c.requested << " on " << c.usable.width << " x " << c.usable.height;
  }
}

struct PlaceCase {
  Size surface;
  Placement expected;
};

TEST(PicturePlacement, LargestWholeScaleCentredOnTheSurface) {
  const PlaceCase cases[] = {
      {{640, 360}, {0, 0, 1}},
      {{1280, 720}, {0, 0, 2}},
      {{1920, 1080}, {0, 0, 3}},  // a 1080p fullscreen: no border at all
      {{2000, 1200}, {40, 60, 3}},
      {{1367, 769}, {43, 24, 2}},    // odd margins: the extra pixel goes right and down
      {{1279, 719}, {319, 179, 1}},  // one short of scale 2 on both sides
      {{1280, 400}, {320, 20, 1}},   // the height decides
      {{3840, 2160}, {0, 0, 6}},
      {{600, 300}, {-20, -30, 1}},  // smaller than the picture: its middle shows
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(placePicture(c.surface), c.expected) << c.surface.width << " x " << c.surface.height;
  }
}

TEST(PicturePlacement, CoveredRectOfRowsIsClippedToTheSurface) {
  struct Case {
    RowSpan rows;
    Placement placement;
    Size surface;
    SurfaceRect expected;
  };
  const Case cases[] = {
      {{0, ScreenHeight}, {40, 60, 3}, {2000, 1200}, {40, 60, 1920, 1080}},
      {{10, 2}, {40, 60, 3}, {2000, 1200}, {40, 90, 1920, 6}},
      {{ScreenHeight - 1, 1}, {0, 0, 2}, {1280, 720}, {0, 718, 1280, 2}},
      {{0, ScreenHeight}, {-20, -30, 1}, {600, 300}, {0, 0, 600, 300}},
      {{0, 10}, {-20, -30, 1}, {600, 300}, {}},                 // above the surface
      {{100, 0}, {0, 0, 2}, {1280, 720}, {}},                   // no rows
      {{300, 1000}, {0, 0, 1}, {640, 360}, {0, 300, 640, 60}},  // past the last row
      {{-5, 10}, {0, 0, 1}, {640, 360}, {0, 0, 640, 5}},        // before the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(coveredRect(c.rows, c.placement, c.surface), c.expected)
        << "rows " << c.rows.first << "+" << c.rows.count << " at scale " << c.placement.scale;
  }
}

constexpr uint32_t Sentinel = 0xDEADBEEF;
constexpr int PadWords = 3;  // after each surface row

struct Surface {
  Size size;
  std::vector<uint32_t> words;
  explicit Surface(Size s)
      : size(s), words(static_cast<size_t>(s.width + PadWords) * s.height, Sentinel) {}
  PixelTarget target() {
    return {words.data(), (size.width + PadWords) * 4, size.width, size.height};
  }
  uint32_t at(int x, int y) const {
    return words[static_cast<size_t>(y) * (size.width + PadWords) + x];
  }
};

std::vector<uint32_t> patternFrame() {
  std::vector<uint32_t> frame(static_cast<size_t>(ScreenWidth) * ScreenHeight);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) frame[y * ScreenWidth + x] = (y << 12) | x;
  }
  return frame;
}

struct CopyCase {
  const char* name;
  Size surface;
  RowSpan rows;
  uint32_t alpha;
  std::optional<Placement> placement = {};  // default: placePicture's
};

// Every surface pixel, word for word: inside the picture and the band the
// back-buffer pixel it magnifies, everywhere else (padding too) untouched.
void expectScaledCopy(const CopyCase& c) {
  const std::vector<uint32_t> frame = patternFrame();
  const Placement p = c.placement.value_or(placePicture(c.surface));
  Surface s(c.surface);
  scaleRows(frame.data(), c.rows, p, s.target(), c.alpha);
  int wrong = 0;
  for (int y = 0; y < c.surface.height; ++y) {
    for (int x = 0; x < c.surface.width + PadWords && wrong < 5; ++x) {
      const int fx = x - p.x;
      const int fy = y - p.y;
      const bool inPicture =
          x < c.surface.width && fx >= 0 && fy >= 0 && fx < p.width() && fy < p.height();
      const int row = inPicture ? fy / p.scale : -1;
      const bool inBand = inPicture && row >= c.rows.first && row < c.rows.first + c.rows.count;
      const uint32_t want = inBand ? frame[row * ScreenWidth + fx / p.scale] | c.alpha : Sentinel;
      const uint32_t got = s.words[static_cast<size_t>(y) * (c.surface.width + PadWords) + x];
      if (got != want) {
        ADD_FAILURE() << c.name << ": (" << x << ", " << y << ") holds " << std::hex << got
                      << " instead of " << want;
        ++wrong;
      }
    }
  }
}

TEST(ScaledCopy, EachPixelBecomesAScaleSquareOnlyInTheBand) {
  const CopyCase cases[] = {
      {"scale 1, whole frame", {640, 360}, {0, ScreenHeight}, 0},
      {"scale 1 centred in a larger surface", {700, 365}, {0, ScreenHeight}, 0},
      {"scale 2, one row", {1280, 720}, {200, 1}, 0},
      {"scale 3 with borders, a band", {2000, 1200}, {150, 64}, 0},
      {"scale 3, alpha set", {1920, 1080}, {0, ScreenHeight}, 0xFF000000u},
      {"scale 4, last rows", {2600, 1500}, {350, 10}, 0},
      {"scale 5, first row", {3300, 1805}, {0, 1}, 0},
      {"scale 6", {3840, 2160}, {100, 3}, 0xFF000000u},
      {"scale 7: the generic repeat", {4480, 2520}, {10, 2}, 0},
      {"clipped on all four sides", {601, 299}, {0, ScreenHeight}, 0},
      {"clipped, alpha set", {601, 299}, {20, 40}, 0xFF000000u},
      {"band past the end", {1280, 720}, {355, 100}, 0},
      {"empty band", {1280, 720}, {100, 0}, 0},
      // Placed by hand so that the edges cut pixel squares part-way.
      {"scale 3 cut on every side", {1000, 500}, {0, ScreenHeight}, 0, Placement{-4, -2, 3}},
      {"scale 2 cut by one", {1270, 715}, {0, ScreenHeight}, 0xFF000000u, Placement{-1, -1, 2}},
      {"scale 5 cut on the right only", {2000, 900}, {100, 50}, 0, Placement{7, 3, 5}},
  };
  for (const CopyCase& c : cases) expectScaledCopy(c);
}

TEST(ScaledCopy, BordersAreFilledAroundThePictureAndNowhereElse) {
  const Size sizes[] = {{640, 360}, {2000, 1200}, {1366, 768}, {1279, 719}, {600, 300}};
  for (const Size size : sizes) {
    const Placement p = placePicture(size);
    Surface s(size);
    fillBorders(s.target(), p, 0);
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width + PadWords; ++x) {
        const bool inPicture = x >= p.x && y >= p.y && x < p.x + p.width() && y < p.y + p.height();
        const uint32_t want = x >= size.width || inPicture ? Sentinel : 0;
        if (s.at(x, y) != want) {
          ADD_FAILURE() << size.width << " x " << size.height << ": (" << x << ", " << y
                        << ") holds " << std::hex << s.at(x, y);
          return;
        }
      }
    }
  }
}

}  // namespace
}  // namespace pelundario::platform
