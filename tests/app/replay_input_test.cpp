// A replay feeds each frame's sample straight into the game: it reads as the
// device would have, and in the window the live device takes over after it.
#include "app/run/replay_input.h"

#include <gtest/gtest.h>

#include "app/game.h"
#include "game_dir.h"
#include "input/input_state.h"
#include "platform/headless/headless_platform.h"

namespace pelundario::testing {
namespace {

TEST(ReplayedSample, ReadsAsTheDeviceHoldingTheSameForEveryMaskAndButtons) {
  const int32_t buttonValues[] = {0, 4, 8, 12, 256, 260, 1, 512, 0x7fffffff};
  platform::HeadlessPlatform device;
  for (DirectionMode mode :
       {DirectionMode::Horizontal, DirectionMode::FourWay, DirectionMode::EightWay}) {
    InputState fromReplay;
    InputState fromDevice;
    for (int mask = 0; mask < 16; ++mask) {
      for (int32_t buttons : buttonValues) {
        device.setInput(mask, static_cast<uint32_t>(buttons));
        const FrameInput replayed = fromReplay.sampleInput(mode, replayedSample({mask, buttons}));
        const FrameInput live = fromDevice.sampleInput(mode, readInputDevice(device));
        ASSERT_EQ(replayed, live) << mask << " " << buttons;
        ASSERT_EQ(replayed.directionMask, mask);
        ASSERT_EQ(replayed.buttons, buttons);
      }
    }
  }
}

// The title menu moves on a new Down or Up: frame 2 takes the replay's Down
// though Up is held on the device, frame 3 the replay's release, and frame
// 4, past the replay, the device's Up.
TEST(ReplayFeed, PlaysItsFramesThenTheDeviceTakesOver) {
  GameDir dir(GameData::None);
  Replay replay;
  replay.append({0, 0});
  replay.append({MaskDown, 0});
  replay.append({0, 0});
  platform::HeadlessPlatform platform;
  platform::FileWriter writer;
  Game game(PlatformServices{platform, platform, platform, platform, writer, nullptr});
  game.openWindow();
  game.feedReplay(&replay);
  platform.setInput(MaskUp, 0);
  std::vector<int32_t> rows;
  while (game.framesRun() < 4) {
    if (game.frameTick()) {
      rows.push_back(game.flow().selectedMode);
    } else {
      platform.advanceMs(1);
    }
  }
  EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 1, 0}));
  EXPECT_EQ(game.input().direction, DirectionCode::Up);
  game.closeWindow();
}

}  // namespace
}  // namespace pelundario::testing
