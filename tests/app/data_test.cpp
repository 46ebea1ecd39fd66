// The game with broken or hostile surroundings: missing pictures, missing or
// empty songs, data files that are devices or far too large, a working
// directory that cannot be written, no sound device or one slow to open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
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

TEST(BrokenDirectory, ClosingAfterAFailedSaveTellsStderrNotTheBox) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  dir.removeWhileInside();
  d.choose(0);
  d.edit([&](MatchVariables& v) { v.score = 500; });
  ASSERT_TRUE(d.playToEnd());
  d.hold(1, 0, 0);
  ASSERT_EQ(d.run().platform().lastMessage(), "death");
  d.run().platform().show("");  // marks what the box showed last
  ::testing::internal::CaptureStderr();
  std::string error;
  EXPECT_TRUE(d.run().close(error)) << error;
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(d.run().platform().lastMessage(), "") << "the shutdown save showed a box";
  EXPECT_NE(err.find("death"), std::string::npos) << err;
}

// Files in place of the game's data that would hang or flood a naive
// reader: devices behind links, and files larger than any real one.
TEST(HostileData, DevicesAndHugeFilesAreRefusedWithOneLineEach) {
  GameDir dir;
  namespace fs = std::filesystem;
  // Own copies of the data: the links of GameDir lead into the build.
  for (const char* folder : {"img", "bgm"}) {
    fs::remove(dir.file(folder));
    fs::copy(dataDir() + "/" + folder, dir.file(folder));
  }
  for (const char* name : {"bgm/title.mml", "img/title.bmp", "ranking.dat"}) {
    fs::remove(dir.file(name));
    fs::create_symlink("/dev/zero", dir.file(name));
  }
  {
    // Valid MML the whole way, only too much of it.
    std::ofstream song(dir.file("bgm/main.mml"), std::ios::binary | std::ios::trunc);
    const std::string line = "0t120o4l8cdefgab>c<\r\n";
    for (size_t written = 0; written <= 512 * 1024; written += line.size()) song << line;
  }
  ::testing::internal::CaptureStderr();
  GameDriver d;
  d.toTitle();
  const std::string err = ::testing::internal::GetCapturedStderr();
  for (const char* name : {"bgm/title.mml", "bgm/main.mml", "img/title.bmp", "ranking.dat"})
    EXPECT_NE(err.find(name), std::string::npos) << name << " not named in: " << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4) << err;
  EXPECT_FALSE(d.game().songs().present(TitleSong));
  EXPECT_FALSE(d.game().songs().present(MainSong));
  EXPECT_TRUE(d.game().songs().present(TwoMinutesSong));
  EXPECT_EQ(d.game().ranking().entries(GameMode::ScoreAttack)[0], 86400);
  d.choose(0);
  d.hold(10, 0, 0);
  EXPECT_EQ(d.state(), GameState::Playing);
}

// A device whose open waits until the test lets it go, as a busy sound
// server's can.
class SlowToOpenDevice final : public platform::SoundDevice {
 public:
  bool open(platform::BlockSource&) override {
    std::unique_lock<std::mutex> lock(mutex_);
    // Bounded, so that a game that waits for the open cannot hang the test.
    openedBeforeRelease_ =
        !released_.wait_for(lock, std::chrono::seconds(10), [&] { return release_; });
    opened_ = true;
    done_.notify_all();
    return true;
  }
  void close() override {}

  void release() {
    std::lock_guard<std::mutex> guard(mutex_);
    release_ = true;
    released_.notify_all();
  }
  // True once open has returned; false after ten seconds.
  bool waitUntilOpened() {
    std::unique_lock<std::mutex> lock(mutex_);
    return done_.wait_for(lock, std::chrono::seconds(10), [&] { return opened_; });
  }
  bool openedBeforeRelease() {
    std::lock_guard<std::mutex> guard(mutex_);
    return openedBeforeRelease_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  std::condition_variable done_;
  bool release_ = false;
  bool opened_ = false;
  bool openedBeforeRelease_ = false;
};

TEST(SlowSoundDevice, TheGameRunsWhileTheDeviceOpens) {
  GameDir dir;
  platform::HeadlessPlatform platform;
  platform::FileWriter writer;
  SlowToOpenDevice device;
  Game game(PlatformServices{platform, platform, platform, platform, writer, &device});
  game.openWindow();
  // Loading and the title run while the device is still opening.
  for (int frames = 0; frames < 10; ++frames) {
    while (!game.frameTick()) platform.advanceMs(std::max<uint32_t>(1, game.msUntilNextFrame()));
  }
  EXPECT_EQ(game.flow().gameState, GameState::Title);
  device.release();
  ASSERT_TRUE(device.waitUntilOpened());
  EXPECT_FALSE(device.openedBeforeRelease()) << "the game waited for the device";
  game.closeWindow();
}

TEST(Recorder, KeepsNothingUnlessARecordingWasAskedFor) {
  GameDir dir;
  for (const bool recording : {false, true}) {
    HeadlessRun run(Replay{});
    std::string error;
    ASSERT_TRUE(run.setOutputs({"", "", "", recording ? dir.file("rec.replay") : ""}, error))
        << error;
    for (int i = 0; i < 100; ++i) run.runFrame(ReplayFrame{i % 16, (i % 3) * 4});
    EXPECT_EQ(run.recorded().length(), recording ? 100u : 0u) << recording;
    ASSERT_TRUE(run.close(error)) << error;
  }
}

}  // namespace
}  // namespace pelundario::testing
