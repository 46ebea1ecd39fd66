#include "synth/mixer.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace pelundario {
namespace {

using Block = std::array<int16_t, platform::BlockFrames * 2>;

// A channel that gives +12000 on the left and 0 on the right on every
// sample: a sawtooth frozen at phase 1257.5 behind a transparent filter.
void holdTwelveThousand(Channel& c) {
  c.keyOn = 1;
  c.tone = 32;
  c.phase = 1257.5;
  c.frequency = 0;
  c.baseFrequency = 0;
  c.filterCoefficient = 1.0;
  c.pan = 1;
  c.volume = 15;
  c.envelopeRestart = 0;
  c.envelopePhase = Sustain;
  c.envelopeLevel = 1.0;
}

class MixerTest : public ::testing::Test {
 protected:
  std::unique_ptr<SoundEngine> engine = std::make_unique<SoundEngine>();
  Mixer mixer{*engine};
  Block block{};
};

TEST_F(MixerTest, SumsWrapAroundInsteadOfSaturating) {
  struct Case {
    int channels;
    int16_t left;
  };
  for (const Case k : {Case{1, 12000}, Case{2, 24000}, Case{3, -29536}}) {
    for (int i = 0; i < ChannelCount; ++i) engine->stopChannel(i);
    for (int i = 0; i < k.channels; ++i) holdTwelveThousand(engine->channel(i * 3));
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
  const double before = engine->channel(7).timeLeft;
  mixer.mixBlock(block.data(), platform::BlockBytes);
  for (int i = 0; i < ChannelCount; ++i) {
    EXPECT_DOUBLE_EQ(engine->channel(i).timeLeft, before - platform::BlockFrames) << i;
  }
}

}  // namespace
}  // namespace pelundario
