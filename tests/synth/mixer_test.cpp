/*
 * Checks the mix of a SoundEngine's channels: 16-bit wrap, silence, sequencer progress,
 * per-channel gain and the left or right placing of board sounds. Tests put channels into a known
 * state, by hand, by compiling text or by playing an effect, and then mix whole blocks of
 * interleaved left and right samples. Mixing advances the engine, so a result depends on the
 * blocks mixed before it. The gain test therefore keeps a second engine in step, rendered channel
 * by channel, as its yardstick.
 */
#include "synth/mixer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace pelundario {
namespace {

using Block = std::array<int16_t, platform::BlockFrames * 2>;

// A channel that gives +12000 on the left and 0 on the right on every
// sample: a sawtooth frozen at phase 1257.5 behind a transparent filter.
void holdTwelveThousand(Channel& c) {
  c.keyOn = 1;
  c.tone = 32;
  // The sawtooth falls from 12726 at phase 0 to 0 at 22050, so here it gives 12726 x (1 - 1257.5 /
  // 22050) = 12000.24, truncated to 12000.
  c.phase = 1257.5;
  c.frequency = 0;
  // Rendering derives the frequency from this one, so both must be 0 for the phase to stay put.
  c.baseFrequency = 0;
  c.filterCoefficient = 1.0;
  c.pan = 1;
  c.volume = 15;
  // With no restart pending and the phase at Sustain, the level stays at 1.0 instead of running
  // through an attack.
  c.envelopeRestart = 0;
  c.envelopePhase = Sustain;
  c.envelopeLevel = 1.0;
}

class MixerTest : public ::testing::Test {
 protected:
  // Declared before the mixer, which is built on it and must be destroyed first.
  std::unique_ptr<SoundEngine> engine = std::make_unique<SoundEngine>();
  Mixer mixer{*engine};
  Block block{};
};

TEST_F(MixerTest, SumsWrapAroundInsteadOfSaturating) {
  struct Case {
    int channels;
    int16_t left;
  };
  // Three channels add up to 36000, which wraps to 36000 - 65536 = -29536; saturating would give
  // 32767.
  for (const Case k : {Case{1, 12000}, Case{2, 24000}, Case{3, -29536}}) {
    // Silences what the previous case left playing.
    for (int i = 0; i < ChannelCount; ++i) engine->stopChannel(i);
    for (int i = 0; i < k.channels; ++i) holdTwelveThousand(engine->channel(i * 3));
    // A nonzero fill shows that the mixer overwrites the buffer: a right side left alone or added
    // to would read 1, not 0.
    block.fill(1);
    mixer.mixBlock(block.data(), platform::BlockBytes);
    for (int f = 0; f < platform::BlockFrames; ++f) {
      ASSERT_EQ(block[2 * f], k.left) << k.channels << " channels, frame " << f;
      ASSERT_EQ(block[2 * f + 1], 0) << k.channels << " channels, frame " << f;
    }
  }
}

TEST_F(MixerTest, StoppedChannelsGiveExactZerosWhateverTheirFilterHolds) {
  for (int i = 0; i < ChannelCount; ++i) {
    holdTwelveThousand(engine->channel(i));
    engine->channel(i).filterLeft = 5000.5;
    engine->channel(i).filterRight = -7000.25;
    engine->stopChannel(i);
  }
  block.fill(-3);
  mixer.mixBlock(block.data(), platform::BlockBytes);
  for (int16_t v : block) ASSERT_EQ(v, 0);
}

TEST_F(MixerTest, EveryChannelAdvancesByOneBlock) {
  // Each channel runs its sequencer for the block's 1500 samples.
  for (int i = 0; i < ChannelCount; ++i) {
    engine->compileChannel(i, "l4 c");
    engine->resetChannel(i);
  }
  // Channel 7 can stand for all, since they run the same text. Its quarter note lasts 16036.36
  // samples at the starting tempo, longer than the block, so no new note adds to timeLeft.
  const double before = engine->channel(7).timeLeft;
  mixer.mixBlock(block.data(), platform::BlockBytes);
  for (int i = 0; i < ChannelCount; ++i) {
    EXPECT_DOUBLE_EQ(engine->channel(i).timeLeft, before - platform::BlockFrames) << i;
  }
}

// The mix of the same parts with the gains given, block by block, against
// a plain sum of each channel's own render with no gain at all.
TEST(MixerGains, OneLeavesThePlainSumAndAHalfHalvesEachChannel) {
  constexpr const char* Parts[ChannelCount] = {
      "@2 v12 l8 L c e g > c <", "@34 v10 o3 L c1", "@48 o2 L [c4 g4]", "@20 v9 l16 L e g",
      "@64 i30 l8 L c c",        "@57 o5 l8 L g a", "@84 i60 l16 L c",  "@40 s4 o5 L a1"};
  const auto start = [&](SoundEngine& engine) {
    for (int i = 0; i < ChannelCount; ++i) {
      engine.compileChannel(i, Parts[i]);
      engine.resetChannel(i);
    }
  };
  struct Case {
    double gain;
    int tolerance;  // per sample: each channel truncates its own share
  };
  // Halving 7 gives 3, and twice that is 1 short; eight channels can thus be off by 8 in all. The
  // halved sum must itself fit 16 bits, so much louder parts would break this comparison.
  for (const Case c : {Case{1.0, 0}, Case{0.5, ChannelCount}}) {
    auto mixed = std::make_unique<SoundEngine>();
    auto plain = std::make_unique<SoundEngine>();
    start(*mixed);
    start(*plain);
    for (int i = 0; i < ChannelCount; ++i) mixed->channel(i).mixGain = c.gain;
    Mixer mixer(*mixed);
    Voice voice(*plain);
    Block got{}, scratch{};
    int loud = 0;
    for (int b = 0; b < 20; ++b) {
      mixer.mixBlock(got.data(), platform::BlockBytes);
      // Summed as int, so the wrap happens once, in want.
      std::array<int, platform::BlockFrames * 2> sum{};
      for (int ch = 0; ch < ChannelCount; ++ch) {
        voice.renderChannel(ch, scratch.data(), platform::BlockBytes);
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += scratch[i];
      }
      for (const int v : sum) loud += std::abs(v) > 4000;
      for (size_t i = 0; i < sum.size(); ++i) {
        const int want = static_cast<int16_t>(sum[i]);  // the 16-bit wrap of the sum
        if (c.tolerance == 0) {
          ASSERT_EQ(got[i], want) << "block " << b << " sample " << i;
        } else {
          ASSERT_LE(std::abs(2 * got[i] - sum[i]), c.tolerance) << "block " << b << " sample " << i;
        }
      }
    }
    // Near silence the tolerance would hide a missing gain: a sum of 8 left unhalved is off by
    // only 8, but one of 4000 is off by 4000.
    EXPECT_GT(loud, 10000) << "too quiet to tell a gain from none";
  }
}

}  // namespace
}  // namespace pelundario

namespace pelundario {
namespace {

// Left and right energy of a few blocks of the mix.
struct Energy {
  // Sums of absolute sample values, not of squares.
  double left = 0;
  double right = 0;
};
Energy mixEnergy(Mixer& mixer, int blocks) {
  Energy e;
  Block block{};
  for (int b = 0; b < blocks; ++b) {
    mixer.mixBlock(block.data(), platform::BlockBytes);
    for (int f = 0; f < platform::BlockFrames; ++f) {
      e.left += std::abs(block[2 * f]);
      e.right += std::abs(block[2 * f + 1]);
    }
  }
  return e;
}

TEST(BoardSounds, EachBoardSoundsTowardsItsSideAndNeitherCutsOffTheOther) {
  const int match = static_cast<int>(SoundEffect::Match);
  const int channel = soundEffectEntry(SoundEffect::Match).channel;
  for (const int board : {0, 1}) {
    SCOPED_TRACE(board);
    auto engine = std::make_unique<SoundEngine>();
    Mixer mixer(*engine);
    BoardSound sound(*engine, boardSoundPlace(board));
    sound.playEffect(match);
    EXPECT_TRUE(sound.isChannelPlaying(channel));
    // BoardSound takes the effect's usual channel number, while the engine shows where it really
    // plays: four channels up for board 1.
    EXPECT_EQ(engine->isChannelPlaying(channel + 4), board == 1);
    const Energy e = mixEnergy(mixer, 4);
    ASSERT_GT(e.left + e.right, 0);
    if (board == 0) {
      EXPECT_GT(e.left, 2 * e.right);
    } else {
      EXPECT_GT(e.right, 2 * e.left);
    }
  }

  // The same effect on both boards at once: two channels, both playing.
  auto engine = std::make_unique<SoundEngine>();
  BoardSound left(*engine, LeftBoardSound), right(*engine, RightBoardSound);
  left.playEffect(match);
  right.playEffect(match);
  right.playChannelText(MoveSound.channel, MoveSound.text);
  EXPECT_TRUE(engine->isChannelPlaying(channel));
  EXPECT_TRUE(engine->isChannelPlaying(channel + 4));
  EXPECT_TRUE(engine->isChannelPlaying(MoveSound.channel + 4));
  // Board sounds widen the mix beyond the usual ChannelCount; otherwise the shifted channels could
  // play unheard.
  EXPECT_EQ(engine->mixedChannelCount(), EngineChannelCount);
  engine->stopAllChannels();
  EXPECT_FALSE(engine->isChannelPlaying(channel + 4)) << "a song start stops them too";
}

TEST(BoardSounds, TheOnePlayerGameMixesItsEightChannelsUnpanned) {
  auto engine = std::make_unique<SoundEngine>();
  engine->playEffect(static_cast<int>(SoundEffect::Match));
  engine->playChannelText(MoveSound.channel, MoveSound.text);
  EXPECT_EQ(engine->mixedChannelCount(), ChannelCount);
  // Pan 8 is the centre, with a gain of 0.707107 on both sides.
  EXPECT_EQ(engine->channel(MoveSound.channel).pan, 8);
}

}  // namespace
}  // namespace pelundario
