// Song files, channel texts and the built-in effects.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "music/song_splitter.h"
#include "music/sound_engine.h"
#include "music_test_support.h"

namespace pelundario {
namespace {

using test::compileToDump;
using test::dumpProgram;
using test::runSample;

using Texts = std::array<std::string, ChannelCount>;

// Collects each channel's text in one string. Pieces are appended, not assigned, because a channel
// can have several lines, and a channel with none keeps an empty string.
Texts split(const std::string& file) {
  Texts texts;
  splitSong(
      reinterpret_cast<const uint8_t*>(file.data()), file.size(),
      [&](int channel, const char* piece, size_t length) { texts[channel].append(piece, length); });
  return texts;
}

struct SplitCase {
  const char* name;
  std::string file;
  Texts texts;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure;
// without it the whole struct would be dumped as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << c.name;
}

class SongSplitter : public testing::TestWithParam<SplitCase> {};

TEST_P(SongSplitter, GivesEachChannelItsLines) {
  const SplitCase& c = GetParam();
  const Texts texts = split(c.file);
  for (int i = 0; i < ChannelCount; ++i) EXPECT_EQ(texts[i], c.texts[i]) << "channel " << i;
}

// The first byte of a line picks the channel: 0 to 7, or A to H for the same eight, so "Hx" adds x
// to channel 7. Any other first byte drops the line. A carriage return ends a line and the byte
// after it is skipped unseen: in "0ab\rX1cd\r\r2ef" the X and the second \r vanish. The odd count
// of 1001 leaves a last carriage return with nothing after it to skip. Channels not listed in
// texts are expected to be empty.
INSTANTIATE_TEST_SUITE_P(
    Files, SongSplitter,
    testing::Values(
        SplitCase{
            "Example", "0t120o4l8\r\nA cde\r\n1t120o3l4 c\r\n", {"t120o4l8 cde", "t120o3l4 c"}},
        SplitCase{"AllDesignators",
                  "0a\r\n1b\r\n2c\r\n3d\r\n4e\r\n5f\r\n6g\r\n7r\r\nHx\r\nAv\r\n",
                  {"av", "b", "c", "d", "e", "f", "g", "rx"}},
        SplitCase{"Comments",
                  "#0c\r\n\r\n9c\r\n 1c\r\nIc\r\nzc\r\n\x80"
                  "c\r\n8c\r\n;c\r\n2d\r\n",
                  {"", "", "d"}},
        SplitCase{"LastLineWithoutLineEnd", "0ab\r\n1cd", {"ab", "cd"}},
        SplitCase{"EndsRightAfterTheDesignator", "0ab\r\n1", {"ab", ""}},
        SplitCase{"EndsOnTheCarriageReturn", "0ab\r", {"ab"}},
        SplitCase{"LineFeedOnlyIsOneLine", "0ab\n1cd\n", {"ab\n1cd\n"}},
        SplitCase{"ByteAfterCrIsSkippedWhateverItIs", "0ab\rX1cd\r\r2ef", {"ab", "cd", "ef"}},
        SplitCase{"OnlyCarriageReturns", std::string(1001, '\r'), {}},
        SplitCase{
            "LongLine", "3" + std::string(300, 'c') + "\r\n", {"", "", "", std::string(300, 'c')}},
        SplitCase{"ZeroBytesArePlainBytes", std::string("0a\0b\r\n", 6), {std::string("a\0b", 3)}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return info.param.name; });

TEST(Songs, PlaySongStartsChannelsWithTheirLines) {
  auto engine = std::make_unique<SoundEngine>();
  auto reference = std::make_unique<SoundEngine>();
  // Gives channel 6 something to lose: the song below has no line for it, so the loop over
  // channels 2 and up also shows that playSong stops a running effect.
  engine->playEffect(6);  // channel 6
  ASSERT_TRUE(engine->isChannelPlaying(6));
  const std::string file = "0t120o4l8\r\nA cde\r\n# a comment\r\n1t120o3l4 c";
  engine->playSong(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  // The expected bytes come from compiling the joined text on a separate engine, so this checks
  // the splitting and joining of lines, not the compiler itself.
  EXPECT_EQ(dumpProgram(engine->channel(0)), compileToDump(*reference, 0, "t120o4l8 cde"));
  EXPECT_EQ(dumpProgram(engine->channel(1)), compileToDump(*reference, 1, "t120o3l4 c"));
  EXPECT_TRUE(engine->isChannelPlaying(0));
  EXPECT_TRUE(engine->isChannelPlaying(1));
  for (int i = 2; i < ChannelCount; ++i) {
    EXPECT_FALSE(engine->isChannelPlaying(i)) << "channel " << i << " had no line";
    EXPECT_EQ(engine->channel(i).textOwned, 0);
  }
  EXPECT_EQ(engine->channel(0).textOwned, 0) << "song texts are released after the start";

  // A null song of length 0 is accepted and amounts to a stop of all channels.
  engine->playSong(nullptr, 0);
  for (int i = 0; i < ChannelCount; ++i) EXPECT_FALSE(engine->isChannelPlaying(i));
}

// A song is compiled before the channels are touched (so that a render
// thread need not wait for it) and then started: staging changes nothing
// that plays, and the start gives exactly what playSong gives.
TEST(Songs, StagedSongChangesNothingUntilItStarts) {
  auto staged = std::make_unique<SoundEngine>();
  auto direct = std::make_unique<SoundEngine>();
  const std::string first = "0t120o4l8 cdefg\r\n3t90@33 [c e]4\r\n";
  const std::string second = "0t150o5l16 gfedc\r\n1@2 c1\r\n5q4 v9 c d\r\n";
  // Both engines get the same history, so any difference after the second song comes from staging.
  // The 500 samples move channel 0 away from its starting state; otherwise a restart during
  // staging could go unnoticed.
  for (SoundEngine* e : {staged.get(), direct.get()}) {
    e->playSong(reinterpret_cast<const uint8_t*>(first.data()), first.size());
    e->playEffect(6);
    for (int s = 0; s < 500; ++s) runSample(*e, 0);
  }

  std::vector<Channel> before;
  std::vector<std::vector<uint8_t>> programsBefore;
  for (int i = 0; i < ChannelCount; ++i) {
    before.push_back(staged->channel(i));
    programsBefore.emplace_back(staged->channel(i).program,
                                staged->channel(i).program + ProgramSize);
  }
  // The second song leaves out channel 3, which the first one uses, and adds 1 and 5, so staging
  // has channels to stop, start and replace, all of which must wait for startStagedSong.
  staged->stageSong(reinterpret_cast<const uint8_t*>(second.data()), second.size());
  for (int i = 0; i < ChannelCount; ++i) {
    SCOPED_TRACE("channel " + std::to_string(i));
    const Channel& c = staged->channel(i);
    EXPECT_TRUE(static_cast<const ChannelStart&>(c) == static_cast<const ChannelStart&>(before[i]));
    EXPECT_TRUE(static_cast<const ChannelKept&>(c) == static_cast<const ChannelKept&>(before[i]));
    EXPECT_EQ(std::vector<uint8_t>(c.program, c.program + ProgramSize), programsBefore[i]);
  }

  staged->startStagedSong();
  direct->playSong(reinterpret_cast<const uint8_t*>(second.data()), second.size());
  for (int i = 0; i < ChannelCount; ++i) {
    SCOPED_TRACE("channel " + std::to_string(i));
    const Channel& a = staged->channel(i);
    const Channel& b = direct->channel(i);
    // The ChannelKept part is compared only across staging, not here: after the start the two
    // engines are held to the same ChannelStart part and the same program bytes.
    EXPECT_TRUE(static_cast<const ChannelStart&>(a) == static_cast<const ChannelStart&>(b));
    EXPECT_EQ(std::vector<uint8_t>(a.program, a.program + ProgramSize),
              std::vector<uint8_t>(b.program, b.program + ProgramSize));
    EXPECT_EQ(a.textOwned, 0);
  }
  EXPECT_TRUE(staged->isChannelPlaying(5));
  EXPECT_FALSE(staged->isChannelPlaying(6)) << "the effect stops with the old song";

  staged->stageSong(nullptr, 0);  // a missing song: its start only stops
  EXPECT_TRUE(staged->isChannelPlaying(0));
  staged->startStagedSong();
  for (int i = 0; i < ChannelCount; ++i) EXPECT_FALSE(staged->isChannelPlaying(i));
}

TEST(Songs, SongLineWithZeroByteSkipsIt) {
  auto engine = std::make_unique<SoundEngine>();
  // The length of 8 is needed because a string built from the literal alone would end at the zero
  // byte. Both lines belong to channel 0 and join to c, d, e: 30, 32 and 34 are the notes, each
  // followed by its length 18, and ff ends the program.
  const std::string file("0c\0d\r\n0e", 8);
  engine->playSong(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  EXPECT_EQ(dumpProgram(engine->channel(0)), "30 18 32 18 34 18 ff");
}

TEST(Songs, EffectSilencesOnlyItsChannel) {
  auto engine = std::make_unique<SoundEngine>();
  const std::string file = "0c1\r\n5d1\r\n";
  engine->playSong(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  for (int s = 0; s < 100; ++s) {
    runSample(*engine, 0);
    runSample(*engine, 5);
  }
  // Read after 100 samples, so it differs from a fresh start; if the effect restarted channel 0,
  // the comparison below would fail.
  const double channel0Left = engine->channel(0).timeLeft;
  engine->playEffect(1);  // StomachFull on channel 5
  EXPECT_EQ(dumpProgram(engine->channel(5)),
            compileToDump(*std::make_unique<SoundEngine>(), 5, "t120@2o3l16v13 i3r4c>c>c>c>cx"));
  EXPECT_EQ(engine->channel(0).timeLeft, channel0Left);
  EXPECT_TRUE(engine->isChannelPlaying(0));
}

// The music moving on within a game: channels 0..3 start the new part
// together, an effect on 4..7 plays on where it was, and a part the new
// file leaves out stops.
TEST(Songs, SongPartRestartsTheMusicChannelsAlone) {
  auto engine = std::make_unique<SoundEngine>();
  const std::string first = "0c1\r\n1d1\r\n2e1\r\n";
  engine->playSong(reinterpret_cast<const uint8_t*>(first.data()), first.size());
  engine->playEffect(5);  // ChainMatch on channel 6
  for (int s = 0; s < 100; ++s) {
    for (int c : {0, 1, 6}) runSample(*engine, c);
  }
  // A copy, not a reference, since the engine's own channel could change under playSongPart.
  const Channel effectBefore = engine->channel(6);
  // The line for channel 6 is there to be ignored: that channel is outside the music's 0 to 3 and
  // must keep its effect.
  const std::string next = "0g1\r\n1a1\r\n6c1\r\n";
  engine->playSongPart(reinterpret_cast<const uint8_t*>(next.data()), next.size());
  // g lies seven semitones above c (30 hex), giving 37, and a whole note is 192 units, c0 hex.
  EXPECT_EQ(dumpProgram(engine->channel(0)), "37 c0 ff");  // g1
  EXPECT_EQ(engine->channel(0).timeLeft, engine->channel(1).timeLeft) << "start together";
  EXPECT_FALSE(engine->isChannelPlaying(2)) << "a part the new file leaves out";
  EXPECT_TRUE(engine->isChannelPlaying(6));
  // An unchanged program alone would not rule out a restart from its beginning; the position and
  // the time left do.
  EXPECT_EQ(engine->channel(6).pc, effectBefore.pc);
  EXPECT_EQ(engine->channel(6).timeLeft, effectBefore.timeLeft);
  EXPECT_EQ(dumpProgram(engine->channel(6)),
            compileToDump(*std::make_unique<SoundEngine>(), 6, "t120@0o5l4v14 s-80i5gx"));
}

TEST(Songs, StartAllChannelsWaitsUntilEveryChannelIsStopped) {
  auto engine = std::make_unique<SoundEngine>();
  engine->playChannelText(3, "c");
  // Gives every channel a new empty text, which is why channel 3 does not take up its c again at
  // the end. Channel 3 itself plays on, and that holds back the first start.
  engine->newAllChannelTexts();
  engine->appendChannelText(0, "d");
  engine->startAllChannels();
  EXPECT_FALSE(engine->isChannelPlaying(0));
  engine->stopAllChannels();
  // Nothing is appended again before this call, so it also shows that the refused start left
  // channel 0's text in place.
  engine->startAllChannels();
  EXPECT_TRUE(engine->isChannelPlaying(0));
  EXPECT_FALSE(engine->isChannelPlaying(3));
}

TEST(ChannelTexts, OwnAppendReleaseAndStart) {
  auto engine = std::make_unique<SoundEngine>();
  engine->appendChannelText(2, "e");  // no text yet: nowhere to go
  engine->newChannelText(2);
  EXPECT_EQ(engine->channel(2).textOwned, 1);
  engine->appendChannelText(2, "c");
  // The length of 2 takes d+ and leaves the x behind, although the string goes on.
  engine->appendChannelText(2, "d+x", 2);
  // A channel number out of range and, below, a null text add nothing: the program checked after
  // the start holds just c and d+ (30 and 33), without the early e (34).
  engine->appendChannelText(9, "c");
  engine->appendChannelText(2, nullptr);
  std::array<bool, ChannelCount> flags{};
  flags[2] = true;
  engine->startChannels(flags);
  EXPECT_EQ(dumpProgram(engine->channel(2)), "30 18 33 18 ff");
  engine->newChannelText(2);  // replaces the old text
  engine->startChannels(flags);
  // An empty text still compiles to something: fe with the default length 18, then the end mark,
  // and no trace of the old notes.
  EXPECT_EQ(dumpProgram(engine->channel(2)), "fe 18 ff");
  engine->freeAllChannelTexts();
  EXPECT_EQ(engine->channel(2).textOwned, 0);
  engine->freeAllChannelTexts();  // nothing owned: harmless
  engine->freeChannelText(-3);
}

TEST(Effects, EachPlaysOnItsChannel) {
  const int channelOf[10] = {-1, 5, 4, 7, 7, 6, 6, 0, 5, 7};
  for (int id = 0; id <= 10; ++id) {
    auto engine = std::make_unique<SoundEngine>();
    engine->playEffect(id);
    for (int i = 0; i < ChannelCount; ++i) {
      // Ids 0 and 10 lie just outside the valid range and must start nothing. The range test has
      // to stand before the lookup, because channelOf ends at index 9.
      const bool expected = id >= 1 && id <= 9 && channelOf[id] == i;
      EXPECT_EQ(engine->isChannelPlaying(i), expected) << "effect " << id << " channel " << i;
      EXPECT_EQ(engine->channel(i).textOwned, 0);
    }
  }
}

TEST(Effects, KickTurnVolumeIsLimitedToFifteen) {
  auto engine = std::make_unique<SoundEngine>();
  engine->playEffect(3);
  // No sample is run first, so this sees the volume that starting the effect leaves behind.
  EXPECT_EQ(engine->channel(7).volume, 15);
}

TEST(Effects, EndJingleKeepsChannelZeroPlayingUntilItsEnd) {
  auto engine = std::make_unique<SoundEngine>();
  engine->stopAllChannels();
  engine->playEffect(7);
  // Twelve sixteenths at 120 beats per minute: 12 x 5512.5 samples.
  long samples = 0;
  // The limit keeps an effect that never ends from hanging the test; it lies well above the
  // expected 66150 samples.
  while (engine->isChannelPlaying(0) && samples < 100000) {
    runSample(*engine, 0);
    ++samples;
  }
  EXPECT_NEAR(samples, 12 * 5512.5, 1.0);
}

TEST(Effects, MoveSoundIsAChannelText) {
  auto engine = std::make_unique<SoundEngine>();
  engine->playEffect(2);
  engine->playChannelText(4, "t120@0o6l48v13 i30cgx");
  // Tempo 120 is fd 78, @0 is f4 00, v13 is fc 0d and i30 is fa 1e. Octave and length leave no
  // bytes of their own but go into the notes: c in octave 6 is 6 x 12 = 72, or 48 hex, g is 4f,
  // and a 48th lasts 192 / 48 = 4. The x becomes fe 00.
  EXPECT_EQ(dumpProgram(engine->channel(4)), "fd 78 f4 00 fc 0d fa 1e 48 04 4f 04 fe 00 ff");
  // Channels 8 and -1 do not exist, so both calls must do nothing and leave channel 4 playing.
  engine->playChannelText(8, "c");
  engine->playChannelText(-1, "c");
  EXPECT_TRUE(engine->isChannelPlaying(4));
}

}  // namespace
}  // namespace pelundario
