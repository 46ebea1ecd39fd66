// A replay played in the window feeds the game exactly what the headless
// run feeds it, and hands over to the live keyboard when it is over.
#include "app/replay_input.h"

#include <gtest/gtest.h>

#include "input/input_state.h"
#include "platform/headless/headless_platform.h"

namespace pelundario::testing {
namespace {

TEST(ReplayInput, SamplesEqualTheHeadlessRunsForEveryMaskAndButtons) {
  Replay replay;
  const int32_t buttonValues[] = {0, 4, 8, 12, 256, 260, 1, 512, 0x7fffffff};
  for (int mask = 0; mask < 16; ++mask) {
    for (int32_t buttons : buttonValues) replay.append(ReplayFrame{mask, buttons});
  }
  platform::HeadlessPlatform live;
  platform::HeadlessPlatform headless;
  ReplayInput replayed(replay, live);
  InputState fromReplay(replayed);
  InputState fromHeadless(headless);
  for (uint64_t k = 1; k <= replay.length(); ++k) {
    const ReplayFrame f = replay.frame(k);
    replayed.setFrame(k);
    headless.setInput(f.directionMask, static_cast<uint32_t>(f.buttons));
    for (DirectionMode mode :
         {DirectionMode::Horizontal, DirectionMode::FourWay, DirectionMode::EightWay}) {
      fromReplay.sampleInput(mode);
      fromHeadless.sampleInput(mode);
      ASSERT_EQ(fromReplay.directionMask, f.directionMask) << k;
      ASSERT_EQ(fromReplay.buttons, f.buttons) << k;
      ASSERT_EQ(fromReplay.direction, fromHeadless.direction) << k;
      ASSERT_EQ(fromReplay.buttons, fromHeadless.buttons) << k;
    }
  }
}

TEST(ReplayInput, LiveInputTakesOverAfterTheLastFrame) {
  Replay replay;
  replay.append(ReplayFrame{MaskLeft, ButtonDecide});
  platform::HeadlessPlatform live;
  live.setKey(platform::Key::Right, true);
  live.setKey(platform::Key::Escape, true);
  ReplayInput replayed(replay, live);
  InputState input(replayed);

  replayed.setFrame(1);
  input.sampleInput(DirectionMode::FourWay);
  EXPECT_EQ(input.direction, DirectionCode::Left) << "the replay, not the held keys";
  EXPECT_EQ(input.buttons, ButtonDecide);

  replayed.setFrame(2);
  input.sampleInput(DirectionMode::FourWay);
  EXPECT_EQ(input.direction, DirectionCode::Right);
  EXPECT_EQ(input.buttons, ButtonPause);
}

}  // namespace
}  // namespace pelundario::testing
