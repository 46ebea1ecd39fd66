// The committed songs: their file format, the channels they may use,
// the form their header tells (intro, sections, loop length) against what
// the sequencer plays, choruses louder than verses, and that the mix has
// room for the sound effects on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bmp_file.h"
#include "music/song_splitter.h"
#include "music/sound_effects.h"
#include "music/sound_engine.h"
#include "platform/platform.h"
#include "synth/mixer.h"
#include "synth/voice.h"

namespace pelundario {
namespace {

constexpr int SampleRate = platform::SampleRate;

struct Song {
  const char* file;
  bool game;          // plays during a game: the effect channels stay free
  bool harmony;       // carries a fourth voice on channel 2
  double minSeconds;  // shortest acceptable pass of the looped part
  double maxSeconds;  // longest
};

// A game lasts minutes, so its song must not come round too soon; the
// title is heard for a shorter while between games.
constexpr Song Songs[] = {
    {"title.mml", false, false, 60, 300},
    {"main.mml", true, false, 75, 150},
    {"twomin.mml", true, false, 75, 150},
    {"scoreatk.mml", true, false, 75, 150},
    {"endless2.mml", true, false, 75, 150},  // the endless game after its level steps
    {"endless3.mml", true, false, 75, 150},
    {"versus.mml", true, true, 75, 150},
};

void PrintTo(const Song& song, std::ostream* os) {
  *os << song.file;
}

std::vector<uint8_t> readSong(const std::string& file) {
  return assets::testing::readBytes(std::string(PELUNDARIO_SOURCE_DIR) + "/data/bgm/" + file);
}

// What a song's header comment says of its form:
//   # Tempo: 125 bpm, 4/4
//   # Form (bars): intro 4 |: verse 16, chorus 16, breakdown 8 :|
// The sections between "|:" and ":|" are the looped part; the ones before
// it are the intro, played once before the loop point.
struct Section {
  std::string name;
  int bars = 0;
  bool looped = false;
};

struct Form {
  double bpm = 0;
  std::vector<Section> sections;

  double barSamples() const { return SampleRate * 240.0 / bpm; }  // four beats
  int bars(bool looped) const {
    int n = 0;
    for (const Section& s : sections) n += s.looped == looped ? s.bars : 0;
    return n;
  }
};

std::string headerValue(const std::string& text, const std::string& key) {
  const size_t at = text.find("\n" + key);
  if (at == std::string::npos) return {};
  const size_t from = at + 1 + key.size();
  return text.substr(from, text.find('\r', from) - from);
}

// False when the header lacks a line or a section is malformed.
bool parseForm(const std::vector<uint8_t>& data, Form& form) {
  const std::string text(data.begin(), data.end());
  form.bpm = std::atof(headerValue(text, "# Tempo:").c_str());
  std::string line = headerValue(text, "# Form (bars):");
  const size_t open = line.find("|:"), close = line.find(":|");
  if (form.bpm <= 0 || open == std::string::npos || close == std::string::npos || close < open)
    return false;
  for (char& c : line)
    if (c == ',') c = ' ';
  std::istringstream words(line);
  std::string word;
  bool looped = false;
  while (words >> word) {
    if (word == "|:" || word == ":|") {
      looped = word == "|:";
      continue;
    }
    Section s{word, 0, looped};
    if (!(words >> s.bars) || s.bars <= 0) return false;
    form.sections.push_back(s);
  }
  return true;
}

class SongTest : public ::testing::TestWithParam<Song> {
 protected:
  void SetUp() override {
    data_ = readSong(GetParam().file);
    ASSERT_FALSE(data_.empty()) << GetParam().file << " is missing";
    ASSERT_TRUE(parseForm(data_, form_)) << "no \"# Tempo:\" and \"# Form (bars):\" header";
  }
  std::vector<uint8_t> data_;
  Form form_;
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

TEST_P(SongTest, HeaderDescribesAnIntroAndThreeSectionsThatLoop) {
  std::set<std::string> names;
  for (const Section& s : form_.sections)
    if (s.looped) names.insert(s.name);
  EXPECT_GE(names.size(), 3u) << "distinct sections in the loop";
  EXPECT_GT(form_.bars(false), 0) << "intro bars";
  const double seconds = form_.bars(true) * form_.barSamples() / SampleRate;
  EXPECT_GE(seconds, GetParam().minSeconds);
  EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(SongTest, UsesOnlyItsChannels) {
  std::array<bool, ChannelCount> hasPart{};
  splitSong(data_.data(), data_.size(),
            [&](int channel, const char*, size_t length) { hasPart[channel] |= length > 0; });
  for (int c : {0, 1, 3}) EXPECT_TRUE(hasPart[c]) << "channel " << c;
  if (GetParam().game) {
    EXPECT_EQ(hasPart[2], GetParam().harmony) << "channel 2";
    for (int c : {4, 5, 6, 7}) EXPECT_FALSE(hasPart[c]) << "game song uses channel " << c;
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
  EXPECT_GT(loopPoint, 0) << "the loop point comes after an intro";
  EXPECT_GE(pass, GetParam().minSeconds * SampleRate) << "samples per pass";
  EXPECT_LE(pass, GetParam().maxSeconds * SampleRate) << "samples per pass";
  // The header tells the truth: its bars at its tempo are what plays, to
  // within the rounding of the note lengths to whole samples.
  EXPECT_NEAR(loopPoint, form_.bars(false) * form_.barSamples(), 2.0 * form_.bars(false));
  EXPECT_NEAR(pass, form_.bars(true) * form_.barSamples(), 2.0 * form_.bars(true));
}

// The song from sample 0 through its intro and one pass of its loop, mixed.
std::vector<int16_t> renderIntroAndOnePass(const std::vector<uint8_t>& song, const Form& form) {
  const double samples = form.bars(false) * form.barSamples() + form.bars(true) * form.barSamples();
  const int blocks = static_cast<int>(samples / platform::BlockFrames) + 1;
  auto engine = std::make_unique<SoundEngine>();
  engine->playSong(song.data(), song.size());
  Mixer mixer(*engine);
  std::vector<int16_t> out(static_cast<size_t>(blocks) * platform::BlockFrames * 2);
  for (int b = 0; b < blocks; ++b)
    mixer.mixBlock(out.data() + static_cast<size_t>(b) * platform::BlockFrames * 2,
                   platform::BlockBytes);
  return out;
}

double rmsDb(const std::vector<int16_t>& stereo, int64_t fromFrame, int64_t toFrame) {
  double energy = 0;
  for (int64_t i = 2 * fromFrame; i < 2 * toFrame; ++i) energy += double(stereo[i]) * stereo[i];
  return 10 * std::log10(energy / (2.0 * (toFrame - fromFrame)) + 1e-9);
}

TEST_P(SongTest, ChorusesAreAtLeastThreeDecibelsAboveVerses) {
  const std::vector<int16_t> mix = renderIntroAndOnePass(data_, form_);
  std::vector<double> verses, choruses;
  double bar = 0;
  for (const Section& s : form_.sections) {
    const auto from = static_cast<int64_t>(bar * form_.barSamples());
    bar += s.bars;
    const auto to = static_cast<int64_t>(bar * form_.barSamples());
    if (s.name == "verse") verses.push_back(rmsDb(mix, from, to));
    if (s.name == "chorus") choruses.push_back(rmsDb(mix, from, to));
  }
  ASSERT_FALSE(verses.empty()) << "the form names no verse";
  ASSERT_FALSE(choruses.empty()) << "the form names no chorus";
  const double loudestVerse = *std::max_element(verses.begin(), verses.end());
  const double quietestChorus = *std::min_element(choruses.begin(), choruses.end());
  EXPECT_GE(quietestChorus - loudestVerse, 3.0) << "dB between the sections' RMS";
}

int peakOf(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// The loudest sample each effect channel can add: every built-in effect and
// the sideways-move sound, rendered alone.
std::array<int, ChannelCount> effectPeaks() {
  constexpr int Blocks = 2 * SampleRate / platform::BlockFrames;  // longer than any effect
  std::vector<ChannelSound> sounds{MoveSound};
  for (const SoundEffectEntry& e : SoundEffects) sounds.push_back({e.channel, e.text});
  std::array<int, ChannelCount> peaks{};
  for (const ChannelSound& sound : sounds) {
    auto engine = std::make_unique<SoundEngine>();
    engine->playChannelText(sound.channel, sound.text);
    Mixer mixer(*engine);
    std::vector<int16_t> block(platform::BlockFrames * 2);
    for (int b = 0; b < Blocks; ++b) {
      mixer.mixBlock(block.data(), platform::BlockBytes);
      peaks[sound.channel] = std::max(peaks[sound.channel], peakOf(block));
    }
  }
  return peaks;
}

TEST_P(SongTest, SongAndEffectsTogetherStayClearOfWrapAround) {
  constexpr int Limit = 28000;  // the channels add with 16-bit wrap-around
  const int songPeak = peakOf(renderIntroAndOnePass(data_, form_));
  EXPECT_GT(songPeak, 500) << "the song is nearly silent";
  // After the intro and one pass the song repeats, so this covers every
  // minute of it; effects on channels the song plays replace its part.
  const std::array<int, ChannelCount> fx = effectPeaks();
  int worst = songPeak;
  for (int c = 4; c < ChannelCount; ++c) worst += fx[c];
  EXPECT_GT(fx[4] + fx[5] + fx[6] + fx[7], 1000) << "the effects were not rendered";
  EXPECT_LT(worst, Limit) << "song " << songPeak << " plus every effect channel at its peak";
}

// The notes a song's drum channel starts in each bar, as tick offset, tone,
// pitch, volume and decay: what makes one bar sound like another, whatever
// the tempo. Bars without a note are left out.
std::set<std::string> drumBars(const std::vector<uint8_t>& song, const Form& form) {
  constexpr int DrumChannel = 3;
  auto engine = std::make_unique<SoundEngine>();
  engine->playSong(song.data(), song.size());
  Voice voice(*engine);
  const Channel& ch = engine->channel(DrumChannel);
  const double ticksPerSample = form.bpm * 48 / (60.0 * SampleRate);
  const auto samples =
      static_cast<int64_t>((form.bars(false) + form.bars(true)) * form.barSamples());
  std::map<int64_t, std::ostringstream> bars;
  std::array<int16_t, 2> frame{};
  auto noteStarts = [&](int64_t sample) {
    const auto tick = std::llround(sample * ticksPerSample);
    bars[tick / 192] << tick % 192 << ':' << int(ch.tone) << ':' << ch.baseFrequency << ':'
                     << int(ch.volume) << ':' << ch.decayRate << ' ';
  };
  if (ch.keyOn) noteStarts(0);
  for (int64_t sample = 1; sample < samples && ch.playing; ++sample) {
    const int32_t notesBefore = ch.noteCount;
    voice.renderChannel(DrumChannel, frame.data(), sizeof frame);
    if (ch.noteCount != notesBefore && ch.keyOn) noteStarts(sample);
  }
  std::set<std::string> result;
  for (auto& [bar, notes] : bars) result.insert(notes.str());
  return result;
}

TEST(SongDrums, NoTwoSongsShareADrumBar) {
  std::vector<std::pair<std::string, std::set<std::string>>> songs;
  for (const Song& song : Songs) {
    Form form;
    const std::vector<uint8_t> data = readSong(song.file);
    ASSERT_TRUE(parseForm(data, form)) << song.file;
    songs.emplace_back(song.file, drumBars(data, form));
    EXPECT_GE(songs.back().second.size(), 3u) << song.file << ": too few kinds of drum bar";
  }
  for (size_t a = 0; a < songs.size(); ++a)
    for (size_t b = a + 1; b < songs.size(); ++b)
      for (const std::string& bar : songs[a].second)
        EXPECT_EQ(songs[b].second.count(bar), 0u)
            << songs[a].first << " and " << songs[b].first << " share the bar " << bar;
}

INSTANTIATE_TEST_SUITE_P(Songs, SongTest, ::testing::ValuesIn(Songs),
                         [](const ::testing::TestParamInfo<Song>& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace pelundario
