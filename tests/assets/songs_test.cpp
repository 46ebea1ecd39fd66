// The four committed songs: their file format, the channels they may use,
// that every part loops in step with the others, and that the mix has room.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "music/song_splitter.h"
#include "music/sound_engine.h"
#include "platform/platform.h"
#include "synth/mixer.h"
#include "synth/voice.h"

namespace pelundario {
namespace {

constexpr int SampleRate = platform::SampleRate;

struct Song {
  const char* file;
  bool game;          // plays during a game: channel 2 and the effect channels stay free
  double minSeconds;  // shortest acceptable pass of the looped part
};

constexpr Song Songs[] = {
    {"title.mml", false, 10},
    {"main.mml", true, 60},  // Endless games run long: the tune must not repeat too soon
    {"twomin.mml", true, 10},
    {"scoreatk.mml", true, 10},
};

void PrintTo(const Song& song, std::ostream* os) {
  *os << song.file;
}

std::vector<uint8_t> readSong(const std::string& file) {
  return assets::testing::readBytes(std::string(PELUNDARIO_SOURCE_DIR) + "/data/bgm/" + file);
}

class SongTest : public ::testing::TestWithParam<Song> {
 protected:
  void SetUp() override {
    data_ = readSong(GetParam().file);
    ASSERT_FALSE(data_.empty()) << GetParam().file << " is missing";
  }
  std::vector<uint8_t> data_;
};

TEST_P(SongTest, IsCrLfTextOpeningWithComments) {
  for (size_t i = 0; i < data_.size(); ++i) {
    if (data_[i] == '\n') {
      EXPECT_TRUE(i > 0 && data_[i - 1] == '\r') << "bare LF at byte " << i;
    }
    if (data_[i] == '\r') {
      EXPECT_TRUE(i + 1 < data_.size() && data_[i + 1] == '\n') << i;
    }
  }
  EXPECT_LT(channelDesignator(data_[0]), 0) << "the first line should name the piece";
}

TEST_P(SongTest, UsesOnlyItsChannels) {
  std::array<bool, ChannelCount> hasPart{};
  splitSong(data_.data(), data_.size(),
            [&](int channel, const char*, size_t length) { hasPart[channel] |= length > 0; });
  for (int c : {0, 1, 3}) EXPECT_TRUE(hasPart[c]) << "channel " << c;
  if (GetParam().game) {
    for (int c : {2, 4, 5, 6, 7}) EXPECT_FALSE(hasPart[c]) << "game song uses channel " << c;
  }

  // Every part fits its program, none spilling into the last entry slot.
  auto engine = std::make_unique<SoundEngine>();
  engine->playSong(data_.data(), data_.size());
  for (int c = 0; c < ChannelCount; ++c) {
    const uint8_t* program = engine->channel(c).program;
    int end = 0;
    while (end < ProgramSize && program[end] != EndProgram) end += 2;
    EXPECT_LT(end, ProgramSize - 8) << "channel " << c << " overflows its program";
  }
}

// Times in samples at which a channel passes its loop point and wraps
// around, found by running the real voice one frame at a time.
struct LoopTimes {
  bool plays = false;
  bool stopped = false;
  int64_t loopPoint = -1;  // the step that ran the "L"
  std::vector<int64_t> wraps;
};

std::array<LoopTimes, ChannelCount> measureLoops(const std::vector<uint8_t>& song, int64_t limit) {
  auto engine = std::make_unique<SoundEngine>();
  engine->playSong(song.data(), song.size());
  Voice voice(*engine);
  std::array<LoopTimes, ChannelCount> times{};
  for (int c = 0; c < ChannelCount; ++c) {
    const Channel& ch = engine->channel(c);
    LoopTimes& t = times[c];
    t.plays = ch.playing != 0;
    if (!t.plays) continue;
    // The first step ran at start; a program opening with "L" leaves loopPoint at 0.
    if (ch.loopPoint != 0 || ch.program[0] == LoopPoint) t.loopPoint = 0;
    int32_t loopPoint = ch.loopPoint;
    std::array<int16_t, 2> frame{};
    for (int64_t sample = 1; sample <= limit && t.wraps.size() < 2; ++sample) {
      const double before = ch.timeLeft;
      const int32_t notesBefore = ch.noteCount;
      voice.renderChannel(c, frame.data(), sizeof frame);
      if (ch.playing == 0) {
        t.stopped = true;
        break;
      }
      if (ch.timeLeft == before - 1) continue;  // no step this sample
      if (ch.loopPoint != loopPoint) {
        loopPoint = ch.loopPoint;
        if (t.loopPoint < 0) t.loopPoint = sample;
      }
      // A step counts one for the note it ends on and one more for a wrap.
      const int wrapsNow = (ch.noteCount - notesBefore) - (ch.keyOn ? 1 : 0);
      for (int w = 0; w < wrapsNow; ++w) t.wraps.push_back(sample);
    }
  }
  return times;
}

TEST_P(SongTest, EveryPartLoopsInStepWithTheOthers) {
  constexpr int64_t Limit = int64_t{6} * 60 * SampleRate;  // samples
  const std::array<LoopTimes, ChannelCount> times = measureLoops(data_, Limit);
  int64_t loopPoint = -1, pass = -1;
  for (int c = 0; c < ChannelCount; ++c) {
    const LoopTimes& t = times[c];
    if (!t.plays) continue;
    ASSERT_FALSE(t.stopped) << "channel " << c << " ends instead of looping";
    ASSERT_GE(t.loopPoint, 0) << "channel " << c << " has no loop point";
    ASSERT_EQ(t.wraps.size(), 2u) << "channel " << c << " does not come round twice";
    const int64_t first = t.wraps[0] - t.loopPoint, second = t.wraps[1] - t.wraps[0];
    EXPECT_EQ(first, second) << "channel " << c << ": the passes differ in length";
    if (pass < 0) {
      loopPoint = t.loopPoint;
      pass = second;
    }
    EXPECT_EQ(t.loopPoint, loopPoint) << "channel " << c << " reaches its loop point apart";
    EXPECT_EQ(second, pass) << "channel " << c << " has a pass of another length";
  }
  ASSERT_GT(pass, 0);
  EXPECT_GE(pass, GetParam().minSeconds * SampleRate) << "samples per pass";
}

TEST_P(SongTest, FirstMinuteStaysClearOfWrapAround) {
  constexpr int Peak = 28000;  // leaves room for the sound effects on top
  constexpr int Blocks = 60 * SampleRate / platform::BlockFrames;
  auto engine = std::make_unique<SoundEngine>();
  engine->playSong(data_.data(), data_.size());
  Mixer mixer(*engine);
  std::vector<int16_t> block(platform::BlockFrames * 2);
  int peak = 0;
  for (int b = 0; b < Blocks; ++b) {
    mixer.mixBlock(block.data(), platform::BlockBytes);
    for (int16_t s : block) peak = std::max(peak, std::abs(static_cast<int>(s)));
  }
  EXPECT_GT(peak, 1000) << "the song is nearly silent";
  EXPECT_LT(peak, Peak);
}

INSTANTIATE_TEST_SUITE_P(Songs, SongTest, ::testing::ValuesIn(Songs),
                         [](const ::testing::TestParamInfo<Song>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace pelundario
