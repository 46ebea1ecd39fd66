#include "app/frame_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/run/lock_step.h"

namespace pelundario {
namespace {

class FakeClock : public platform::Clock {
 public:
  uint32_t nowMs() override { return now; }
  uint32_t now = 0;
};

// The schedule must be the same wherever the tick counter starts, including
// just before it wraps and around the signed boundary.
class FrameClockStart : public ::testing::TestWithParam<uint32_t> {};

TEST_P(FrameClockStart, FramesFallDueOn16_17_17Rhythm) {
  FakeClock clock;
  clock.now = GetParam();
  FrameClock frames(clock);
  std::vector<uint32_t> ran;
  for (uint32_t t = 0; t <= 1000; ++t) {
    clock.now = GetParam() + t;
    if (frames.advance()) ran.push_back(t);
    EXPECT_FALSE(frames.advance()) << "two frames at " << t;
  }
  ASSERT_GE(ran.size(), 7u);
  EXPECT_EQ(std::vector<uint32_t>(ran.begin(), ran.begin() + 7),
            (std::vector<uint32_t>{16, 32, 49, 66, 82, 99, 116}));
  ASSERT_EQ(ran.size(), 60u);  // exactly 60 frames in the first second
  for (uint32_t k = 1; k <= ran.size(); ++k) EXPECT_EQ(ran[k - 1], frameDueMs(k)) << k;
}

INSTANTIATE_TEST_SUITE_P(Counter, FrameClockStart,
                         ::testing::Values(0u, 12345u, 0xFFFFFF00u, 0xFFFFFFF0u, 0xFFFFFFFFu,
                                           0x7FFFFFF8u));

TEST(FrameClock, WaitTimeCountsDownToTheNextFrame) {
  FakeClock clock;
  clock.now = 0xFFFFFFF8u;  // the due time of frame 1 lies past the wrap
  FrameClock frames(clock);
  EXPECT_EQ(frames.msUntilNextFrame(), 0u);  // not started: run advance now
  EXPECT_FALSE(frames.advance());
  EXPECT_EQ(frames.msUntilNextFrame(), 16u);
  clock.now += 10;
  EXPECT_EQ(frames.msUntilNextFrame(), 6u);
  clock.now += 6;
  EXPECT_EQ(frames.msUntilNextFrame(), 0u);
  clock.now += 500;  // late: still 0, never a huge wait
  EXPECT_EQ(frames.msUntilNextFrame(), 0u);
  EXPECT_TRUE(frames.advance());
}

TEST(FrameClock, StallRunsEveryMissedFrameBackToBack) {
  FakeClock clock;
  FrameClock frames(clock);
  frames.advance();
  uint32_t ran = 0;
  for (clock.now = 0; clock.now <= 100; ++clock.now) ran += frames.advance();
  ASSERT_EQ(ran, 6u);

  clock.now = 1100;  // the loop was held up for a second
  uint32_t backToBack = 0;
  while (frames.advance()) ++backToBack;
  uint32_t dueByNow = 0;
  while (frameDueMs(dueByNow + 1) <= 1100) ++dueByNow;
  EXPECT_EQ(backToBack, dueByNow - ran);
  EXPECT_GE(backToBack, 59u);
  ran += backToBack;

  // The rhythm resumes on the original schedule: no frame skipped, none early.
  for (; clock.now <= 2000; ++clock.now) {
    if (frames.advance()) {
      ++ran;
      EXPECT_EQ(clock.now, frameDueMs(ran));
    }
  }
  EXPECT_EQ(ran, 120u);  // 2000 ms hold exactly 120 frames
}

}  // namespace
}  // namespace pelundario
