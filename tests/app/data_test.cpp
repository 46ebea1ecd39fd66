// The game with broken surroundings: missing pictures, missing or empty
// songs, a working directory that cannot be written, and no sound device.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/game.h"
#include "game_dir.h"
#include "game_driver.h"

namespace pelundario::testing {
namespace {

bool anyChannelPlaying(Game& game) {
  for (int c = 0; c < ChannelCount; ++c) {
    if (game.audio().isChannelPlaying(c)) return true;
  }
  return false;
}

std::vector<uint32_t> backBuffer(GameDriver& d) {
  const uint32_t* p = d.game().screen().backBuffer();
  return std::vector<uint32_t>(p, p + platform::ScreenWidth * platform::ScreenHeight);
}

struct DataCase {
  const char* name;
  GameData data;
  bool songs;  // whether music is expected
};

class BrokenData : public ::testing::TestWithParam<DataCase> {};

// Nothing is drawn from an empty slot and no song starts, yet every screen
// runs and can be left; the shipped data is the control case.
TEST_P(BrokenData, GameRunsSilentAndUndrawn) {
  GameDir dir(GetParam().data);
  GameDriver d;
  d.hold(1, 0, 0);  // loading: only the loading text
  const std::vector<uint32_t> loading = backBuffer(d);
  d.hold(3, 0, 0);
  ASSERT_EQ(d.state(), GameState::Title);
  if (GetParam().data == GameData::None) {
    EXPECT_EQ(backBuffer(d), loading) << "the title draws nothing without its pictures";
  }
  EXPECT_EQ(anyChannelPlaying(d.game()), GetParam().songs) << "title song";
  d.choose(0);
  d.hold(30, 0, 0);
  EXPECT_EQ(d.state(), GameState::Playing);
  EXPECT_EQ(anyChannelPlaying(d.game()), GetParam().songs) << "game song";
  d.press(ButtonPause);
  EXPECT_EQ(d.state(), GameState::Paused);
  d.press(ButtonPause);
  ASSERT_TRUE(d.playToEnd());
  d.hold(1, 0, 0);
  ASSERT_TRUE(d.runUntil([&] { return !d.game().audio().isChannelPlaying(0); }, 600));
  d.press(ButtonDecide);
  EXPECT_EQ(d.state(), GameState::Title);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenData,
                         ::testing::Values(DataCase{"NoDataFiles", GameData::None, false},
                                           DataCase{"EmptySongFiles", GameData::EmptySongs, false},
                                           DataCase{"ShippedData", GameData::Real, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrokenDirectory, UnwritableWorkingDirectoryShowsDeathAndTheGameGoesOn) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  dir.removeWhileInside();
  d.choose(0);
  d.edit([&](MatchVariables& v) { v.score = 500; });  // enters the Endless list when the game ends
  ASSERT_TRUE(d.playToEnd());
  d.hold(1, 0, 0);
  EXPECT_EQ(d.run().platform().lastMessage(), "death");
  EXPECT_EQ(d.game().ranking().entries(GameMode::Endless)[0],
            d.game().puzzle().match().vars().score);
  EXPECT_EQ(d.state(), GameState::GameOver);
  std::string error;
  EXPECT_TRUE(d.run().close(error)) << error;
}

// A device that never opens, as with SDL_AUDIODRIVER naming no usable driver.
class DeadDevice final : public platform::SoundDevice {
 public:
  bool open(platform::BlockSource&) override { return false; }
  void close() override {}
};

TEST(NoSoundDevice, EndScreenCanBeLeft) {
  GameDir dir;
  platform::HeadlessPlatform platform;
  platform::FileWriter writer;
  DeadDevice device;
  Game game(PlatformServices{platform, platform, platform, platform, writer, &device});
  game.openWindow();
  auto frame = [&](int buttons) {
    platform.setInput(0, static_cast<uint32_t>(buttons));
    while (!game.frameTick()) platform.advanceMs(std::max<uint32_t>(1, game.msUntilNextFrame()));
  };
  for (int i = 0; i < 5; ++i) frame(0);
  frame(ButtonDecide);
  int frames = 0;
  while (game.flow().gameState != GameState::GameOver && frames++ < 60 * 60 * 5) frame(0);
  ASSERT_EQ(game.flow().gameState, GameState::GameOver);
  frame(0);
  frame(ButtonDecide);
  EXPECT_EQ(game.flow().gameState, GameState::Title);
  game.closeWindow();
}

}  // namespace
}  // namespace pelundario::testing
