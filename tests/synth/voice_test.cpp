// The voice on hand-set channel records (and, for the note timing, on
// programs run by the real sequencer).
#include "synth/voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "reference_voice.h"

namespace pelundario {
namespace {

constexpr int Amplitude = 6363;

// A channel whose filter passes the raw oscillator unchanged to the left
// side: coefficient 1.0 and pan 1 (left gain 1.0).
Channel rawChannel(uint8_t tone, double frequency, double phase) {
  Channel c;
  c.tone = tone;
  c.keyOn = 1;
  c.frequency = frequency;
  c.phase = phase;
  c.filterCoefficient = 1.0;
  c.pan = 1;
  return c;
}

std::vector<int> rawSamples(Channel& c, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(Voice::generateSample(c).left);
  return out;
}

// Six decimals, halves rounded up (exact halves occur: 1789772.5 / 64).
double sixDecimals(double x) {
  return std::floor(x * 1e6 + 0.5) / 1e6;
}

TEST(VoiceTables, MatchTheirDerivations) {
  const int noisePeriods[16] = {4,   8,   16,  32,  64,  96,   128,  160,
                                202, 254, 380, 508, 762, 1016, 2034, 4068};  // CPU cycles
  EXPECT_EQ(Voice::VolumeTable[0], 0.0);
  EXPECT_EQ(Voice::PanTable[0], 1.0);
  for (int i = 1; i < 16; ++i) {
    EXPECT_DOUBLE_EQ(Voice::VolumeTable[i], sixDecimals(std::pow(2.0, (i - 15) / 2.0))) << i;
    EXPECT_DOUBLE_EQ(Voice::PanTable[i], sixDecimals(std::cos((i - 1) * M_PI / 28))) << i;
  }
  for (int n = 0; n < 16; ++n) {
    EXPECT_DOUBLE_EQ(Voice::NoiseRateTable[n], sixDecimals(1789772.5 / noisePeriods[n])) << n;
  }
  EXPECT_DOUBLE_EQ(Voice::NoiseRateTable[4], 27965.195313);
}

TEST(VoiceOscillator, SingleSampleValues) {
  // frequency 0: the phase stays where it is set.
  struct Case {
    const char* what;
    uint8_t tone;
    double phase;
    int expected;
  };
  const Case cases[] = {
      {"square low up to and including the threshold", 0, 22050, -Amplitude},
      {"square high just above the threshold", 0, 22050.5, Amplitude},
      {"pulse 1/3 switches at 14700", 1, 14701, Amplitude},
      {"sixteenths n=0 high after 1/16", 16, 2757, Amplitude},
      {"sawtooth starts at its top", 32, 0, 12726},
      {"sawtooth crosses zero half way", 32, 22050, 0},
      {"sawtooth near its bottom", 32, 44099, -12725},
      {"triangle starts at zero", 48, 0, 0},
      {"triangle trough after a quarter cycle", 48, 11025, -8971},
      {"triangle peak after three quarters", 48, 33075, 8971},
      {"stepped triangle holds its step", 56, 1377, 0},
      {"stepped triangle takes the next step", 56, 1378, -1121},
      {"no oscillator above tone 95", 96, 1000, 0},
      {"no oscillator at tone 255", 255, 1000, 0},
  };
  for (const Case& k : cases) {
    Channel c = rawChannel(k.tone, 0, k.phase);
    EXPECT_EQ(Voice::generateSample(c).left, k.expected) << k.what;
  }
}

TEST(VoiceOscillator, SquareAt441HzFromPhaseZero) {
  Channel c = rawChannel(0, 441, 0);
  const std::vector<int> s = rawSamples(c, 399);
  // First 50 low, then 49 high: the phase is advanced before it is read.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(s[i], -Amplitude) << i;
  for (int i = 50; i < 99; ++i) ASSERT_EQ(s[i], Amplitude) << i;
  // Then every 100 samples: 51 low (the wrap lands on 0), 49 high.
  for (int start = 99; start < 399; start += 100) {
    for (int i = start; i < start + 51; ++i) ASSERT_EQ(s[i], -Amplitude) << i;
    for (int i = start + 51; i < start + 100; ++i) ASSERT_EQ(s[i], Amplitude) << i;
  }
}

TEST(VoiceOscillator, WaveShapesOverACycle) {
  // Tone 31 (sixteenths, n=15) never goes high.
  Channel pulse = rawChannel(31, 441, 0);
  for (int v : rawSamples(pulse, 500)) ASSERT_EQ(v, -Amplitude);

  // The triangle starts at 0 and falls first.
  Channel tri = rawChannel(48, 441, 44100 - 441);  // first sample reads phase 0
  const std::vector<int> t = rawSamples(tri, 30);
  EXPECT_EQ(t[0], 0);
  for (int i = 1; i < 25; ++i) EXPECT_LT(t[i], t[i - 1]) << i;

  // The stepped triangle takes at most 33 distinct levels per cycle.
  Channel stepped = rawChannel(56, 100, 0);
  std::vector<int> levels = rawSamples(stepped, 441);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  EXPECT_GE(levels.size(), 30u);
  EXPECT_LE(levels.size(), 33u);
}

TEST(VoiceFilterAndPan, PanGains) {
  struct Case {
    uint8_t pan;
    double left;
    double right;
  };
  const Case cases[] = {{8, 0.707107, 0.707107},
                        {1, 1.0, 0.0},
                        {0, 1.0, 0.0},
                        {15, 0.0, 1.0},
                        {4, 0.943883, 0.330279}};
  for (const Case& k : cases) {
    Channel c = rawChannel(31, 0, 0);  // constant -6363
    c.pan = k.pan;
    const StereoSample s = Voice::generateSample(c);
    EXPECT_EQ(s.left, static_cast<int>(-Amplitude * k.left)) << int(k.pan);
    EXPECT_EQ(s.right, static_cast<int>(-Amplitude * k.right)) << int(k.pan);
  }
}

TEST(VoiceFilterAndPan, PanActsInsideTheFilterFeedback) {
  // For a constant input x the state settles at x c g / (1 - g + c g).
  Channel c = rawChannel(31, 0, 0);
  c.pan = 8;
  c.filterCoefficient = 0.5;
  for (int i = 0; i < 200; ++i) Voice::generateSample(c);
  const double g = 0.707107;
  EXPECT_NEAR(c.filterLeft, -Amplitude * 0.5 * g / (1 - g + 0.5 * g), 1e-6);
  EXPECT_DOUBLE_EQ(c.filterLeft, c.filterRight);
}

TEST(VoiceFilterAndPan, ToneWithoutOscillatorDecaysFromTheFilterState) {
  Channel c = rawChannel(100, 0, 0);
  c.filterCoefficient = 0.5;
  c.filterLeft = 8000;
  EXPECT_EQ(Voice::generateSample(c).left, 4000);
  EXPECT_EQ(Voice::generateSample(c).left, 2000);
}

TEST(VoiceFilterAndPan, KeyUpGivesExactZerosAndFreezesTheState) {
  Channel c = rawChannel(64, 440, 100);
  c.filterLeft = 1234.5;
  c.filterRight = -999.25;
  c.noisePhase = 44000;
  c.keyOn = 0;
  const StereoSample s = Voice::generateSample(c);
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 0);
  EXPECT_DOUBLE_EQ(c.filterLeft, 1234.5);
  EXPECT_DOUBLE_EQ(c.filterRight, -999.25);
  EXPECT_DOUBLE_EQ(c.noisePhase, 44000);  // the register was not clocked
  EXPECT_DOUBLE_EQ(c.phase, 540);         // but the phase runs on
}

TEST(VoiceNoise, RegisterPeriodsAndTaps) {
  // Long mode (taps 0, 1) runs through all 32767 states; short mode
  // (taps 0, 6) from 16384 repeats after 93.
  struct Case {
    int mode;
    int period;
  };
  for (const Case k : {Case{0, 32767}, Case{1, 93}}) {
    Channel c;
    c.noiseMode = static_cast<uint8_t>(k.mode);
    c.noiseLfsr = Voice::NoiseStart;
    int steps = 0;
    do {
      Voice::stepNoiseLfsr(k.mode, c);
      ++steps;
    } while (c.noiseLfsr != Voice::NoiseStart && steps <= 40000);
    EXPECT_EQ(steps, k.period) << "mode " << k.mode;
  }
  Channel c;
  c.noiseLfsr = 0b101;  // bits 0 and 2: long-mode feedback 1 ^ 0
  EXPECT_EQ(Voice::stepNoiseLfsr(0, c), 1);
  EXPECT_EQ(c.noiseLfsr, (0b101 >> 1) | (1 << 14));
}

TEST(VoiceNoise, SwitchFromLongToShortRestartsTheRegister) {
  Channel c = rawChannel(64, 0, 0);  // NoiseLong, 447443 Hz clock
  for (int i = 0; i < 50; ++i) Voice::generateSample(c);
  ASSERT_NE(c.noiseLfsr, Voice::NoiseStart);
  ASSERT_EQ(c.noiseMode, 0);

  c.tone = 95;           // NoiseShort, n = 15: 439.96 Hz
  c.noisePhase = 43700;  // exactly one clock in the next sample
  Voice::generateSample(c);
  // 16384 shifted once in short mode: feedback bit0 ^ bit6 = 0.
  EXPECT_EQ(c.noiseLfsr, 8192);
  EXPECT_EQ(c.noiseMode, 1);
  EXPECT_EQ(c.noiseLevel, Amplitude);  // feedback 0 gives the high level
  EXPECT_NEAR(c.noisePhase, 43700 + 439.963741 - 44100, 1e-9);
}

TEST(VoiceNoise, LevelFollowsTheFeedbackBit) {
  Channel c = rawChannel(79, 0, 0);  // NoiseLong n=15
  c.noisePhase = 44000;
  c.noiseLfsr = 0b11;  // feedback 1 ^ 1 = 0 -> high
  Voice::generateSample(c);
  EXPECT_EQ(c.noiseLevel, Amplitude);
  c.noisePhase = 44000;
  c.noiseLfsr = 0b01;  // feedback 1 -> low
  Voice::generateSample(c);
  EXPECT_EQ(c.noiseLevel, -Amplitude);
}

TEST(VoiceEnvelope, OnePhasePerCall) {
  Channel c;
  c.tone = 0;
  c.attackRate = 0.4;
  c.decayRate = 0.3;
  c.sustainLevel = 0.5;
  const double levels[] = {0.4, 0.8, 1.0, 0.7, 0.5, 0.5};
  const int phases[] = {Attack, Attack, Decay, Decay, Sustain, Sustain};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(Voice::stepEnvelope(c, i == 0), levels[i]) << i;
    EXPECT_EQ(c.envelopePhase, phases[i]) << i;
  }
  // A restart starts the attack again from 0.
  EXPECT_DOUBLE_EQ(Voice::stepEnvelope(c, true), 0.4);
  EXPECT_EQ(c.envelopePhase, Attack);
}

TEST(VoiceEnvelope, ResetValuesGiveFullLevelFromTheFirstSample) {
  Channel c;  // attack 1.0 per sample, decay 0, sustain 0
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(Voice::stepEnvelope(c, i == 0), 1.0) << i;
}

TEST(VoiceEnvelope, TriangleHasNoEnvelope) {
  Channel c;
  c.tone = 50;
  c.attackRate = 0.001;
  EXPECT_DOUBLE_EQ(Voice::stepEnvelope(c, true), 1.0);
  EXPECT_DOUBLE_EQ(c.envelopeLevel, 1.0);
}

// Renders on a real engine; channels are hand-set unless a program runs.
class VoiceRender : public ::testing::Test {
 protected:
  std::vector<int16_t> render(int channel, int frames) {
    std::vector<int16_t> out(frames * 2);
    voice.renderChannel(channel, out.data(), out.size() * 2);
    return out;
  }
  void start(int channel, const char* text) {
    engine->stopChannel(channel);
    engine->clearProgram(channel);
    engine->compileChannel(channel, text);
    engine->resetChannel(channel);
  }

  std::unique_ptr<SoundEngine> engine = std::make_unique<SoundEngine>();
  Voice voice{*engine};
};

TEST_F(VoiceRender, BlockSizeDoesNotChangeTheSound) {
  // The voice works on a copy of the channel while it renders: one call of
  // 3000 frames and 3000 calls of one frame must agree sample for sample,
  // and leave the same record behind.
  const char* parts[] = {"@2 h40 i20 j50 m30 n1 o5 l16 c d e r f g a b",
                         "@84 p3 w40 l32 c c r c",
                         "@56 q4 l8 o3 c r e",
                         "@33 s-40 &c4 &d4 e",
                         "@64 v9 l8 q2 c c c",
                         "@48 m60 o2 c2"};
  for (const char* text : parts) {
    auto one = std::make_unique<SoundEngine>();
    auto other = std::make_unique<SoundEngine>();
    Voice oneVoice(*one);
    Voice otherVoice(*other);
    for (SoundEngine* e : {one.get(), other.get()}) {
      e->compileChannel(5, text);
      e->resetChannel(5);
    }
    std::vector<int16_t> whole(3000 * 2);
    oneVoice.renderChannel(5, whole.data(), whole.size() * 2);
    std::vector<int16_t> pieces(whole.size());
    for (size_t f = 0; f < 3000; ++f) otherVoice.renderChannel(5, pieces.data() + 2 * f, 4);
    ASSERT_EQ(whole, pieces) << text;
    const Channel& a = one->channel(5);
    const Channel& b = other->channel(5);
    EXPECT_EQ(a.pc, b.pc) << text;
    EXPECT_EQ(a.keyOn, b.keyOn) << text;
    EXPECT_EQ(a.noiseLfsr, b.noiseLfsr) << text;
    EXPECT_EQ(a.vibratoCountdown, b.vibratoCountdown) << text;
    // The fields live in the record's parts; the array makes them all Channel's.
    double Channel::*const fields[] = {
        &Channel::phase,         &Channel::frequency, &Channel::filterLeft, &Channel::filterRight,
        &Channel::envelopeLevel, &Channel::timeLeft,  &Channel::gateLeft,   &Channel::sweepOffset,
        &Channel::vibratoOffset, &Channel::noisePhase};
    for (double Channel::*field : fields) EXPECT_EQ(a.*field, b.*field) << text;
  }
}

TEST_F(VoiceRender, RenderedEnvelopeFollowsStepEnvelope) {
  // A constant -6363 behind a transparent filter, full volume: every output
  // sample shows the envelope level of its sample.
  const char* envelopes[] = {"h99 i50 j50", "h30 i5 j99", "h99 i0 j20",
                             "h99 i1 j0",   "h60 i99 j0", ""};
  for (const char* shape : envelopes) {
    const std::string text = std::string("@31 w99 p1 v15 t120 ") + shape + " c1 c1";
    start(2, text.c_str());
    Channel reference = engine->channel(2);
    const std::vector<int16_t> s = render(2, 20000);
    for (int i = 0; i < 20000; ++i) {
      const double e = Voice::stepEnvelope(reference, reference.envelopeRestart != 0);
      reference.envelopeRestart = 0;
      ASSERT_EQ(s[2 * i], static_cast<int>(-Amplitude * 1.0 * e)) << shape << " sample " << i;
    }
    EXPECT_DOUBLE_EQ(engine->channel(2).envelopeLevel, reference.envelopeLevel) << shape;
    EXPECT_EQ(engine->channel(2).envelopePhase, reference.envelopePhase) << shape;
  }
}

TEST_F(VoiceRender, MatchesTheVoiceWrittenOutSampleBySample) {
  // Every wave, envelope shapes, gates, ties, rests, vibrato, sweep, pan,
  // filter, channel 0's tempo followed, the tone-56 hold and both noises.
  const char* song =
      "0t150@2 h50 i20 j40 m20 n5 L c4 d8 e8 [f16 g16]2 r8 a4\r\n"
      "1t0@20 s-3 q6 L [d4 e4 &e8 f8]\r\n"
      "2@34 m12 q3 p4 w40 L e4 r4 &e4 f4\r\n"
      "3@56 q4 o2 L c4 r4 g8 r8\r\n"
      "4@57 o3 l8 q9 L g g a g\r\n"
      "5@64 i30 l8 L c c @71 c c\r\n"
      "6@84 i60 l16 q2 p13 w30 L c c @95 c c\r\n"
      "7@40 s4 m8 o5 t0 L a2 @99 c4 @31 p15 e4\r\n";
  auto reference = std::make_unique<SoundEngine>();
  test::ReferenceVoice referenceVoice(*reference);
  engine->playSong(reinterpret_cast<const uint8_t*>(song), std::strlen(song));
  reference->playSong(reinterpret_cast<const uint8_t*>(song), std::strlen(song));
  std::vector<int16_t> real(1500 * 2), expected(1500 * 2);
  for (int block = 0; block < 200; ++block) {  // 6.8 seconds, in the mixer's order
    for (int ch = 0; ch < ChannelCount; ++ch) {
      voice.renderChannel(ch, real.data(), real.size() * 2);
      referenceVoice.renderChannel(ch, expected.data(), 1500);
      ASSERT_EQ(real, expected) << "channel " << ch << ", block " << block;
    }
  }
}

TEST_F(VoiceRender, FrequencyStaysInRangeUnderLargeSweeps) {
  for (double rate : {-5000.0, -1e9, 5000.0, 1e9}) {
    Channel& c = engine->channel(1);
    c.keyOn = 1;
    c.tone = 32;
    c.baseFrequency = 440;
    c.sweepOffset = 0;
    c.sweepRate = rate;
    for (int i = 0; i < 300; ++i) {
      render(1, 1);
      ASSERT_GE(c.frequency, 0.0) << rate;
      ASSERT_LE(c.frequency, 20000.0) << rate;
      ASSERT_GE(c.phase, 0.0);
      ASSERT_LT(c.phase, 44100.0);
    }
    EXPECT_DOUBLE_EQ(c.frequency, rate < 0 ? 0.0 : 20000.0);
  }
}

TEST_F(VoiceRender, VolumeAndEnvelopeScaleTheSample) {
  Channel& c = engine->channel(2);
  c.keyOn = 1;
  c.tone = 31;
  c.pan = 1;
  c.filterCoefficient = 1.0;
  c.volume = 13;  // 0.5
  c.envelopeRestart = 0;
  c.envelopePhase = Sustain;
  c.envelopeLevel = 0.5;
  const std::vector<int16_t> s = render(2, 2);
  EXPECT_EQ(s[0], -1590);  // -6363 x 0.5 x 0.5, truncated toward zero
  EXPECT_EQ(s[1], 0);
  c.volume = 0;
  EXPECT_EQ(render(2, 1)[0], 0);
}

TEST_F(VoiceRender, VibratoIsATriangleAfterItsDelay) {
  Channel& c = engine->channel(3);
  c.baseFrequency = 1000;
  c.vibratoStep = 0.01;
  c.vibratoDelayLeft = 100;
  c.vibratoCountdown = 1750;
  render(3, 99);
  EXPECT_DOUBLE_EQ(c.frequency, 1000);  // still delayed
  render(3, 1);
  EXPECT_NEAR(c.frequency, 1000.01, 1e-9);
  render(3, 1749);  // 1750 rising samples in all
  EXPECT_NEAR(c.vibratoOffset, 17.5, 1e-9);
  render(3, 3500);
  EXPECT_NEAR(c.vibratoOffset, -17.5, 1e-9);
  render(3, 3500);
  EXPECT_NEAR(c.vibratoOffset, 17.5, 1e-9);
}

TEST_F(VoiceRender, GateEndSilencesFromTheNextSample) {
  start(0, "o4 l8 q4 c c");
  const std::vector<int16_t> s = render(0, 8000);
  // An eighth at tempo 165 is 8018.18 samples; q4 keeps the key down for
  // 4009.09 of them, so sample 4008 is the last one that sounds, and from
  // sample 4009 both sides are exactly 0 although the filter still holds a
  // level.
  EXPECT_NE(s[2 * 4008], 0);
  for (int i = 4009; i < 8000; ++i) {
    ASSERT_EQ(s[2 * i], 0) << i;
    ASSERT_EQ(s[2 * i + 1], 0) << i;
  }
  EXPECT_NE(engine->channel(0).filterLeft, 0.0);
}

TEST_F(VoiceRender, SteppedTriangleHoldsItsLevelThroughARest) {
  start(0, "@56 w99 p1 o4 l4 q4 c r c");
  const Channel& c = engine->channel(0);
  const std::vector<int16_t> s = render(0, 40000);
  // Quarter notes of 16036.36 samples, gate ends after 8018.18; the rest
  // starts with the step after sample 16036, the next note after 32072.
  const int16_t held = s[2 * 9000];
  ASSERT_NE(held, 0);
  for (int i = 8100; i < 32072; ++i) {
    if (i == 16036) {
      EXPECT_EQ(s[2 * i], 0) << "the rest's first sample is silent";
    } else {
      ASSERT_EQ(s[2 * i], held) << i;
    }
  }
  bool moved = false;  // the next note moves the phase again
  for (int i = 32072; i < 32200; ++i) moved = moved || s[2 * i] != held;
  EXPECT_TRUE(moved);
  engine->stopChannel(0);
  EXPECT_EQ(c.playing, 0);
  const std::vector<int16_t> after = render(0, 10);
  for (int16_t v : after) EXPECT_EQ(v, 0);
}

// A tied note keeps its gate 3 samples past its end. While the tie holds
// the key that changes nothing; but when a rest follows, the gate is still
// running into it, and a stepped triangle stays silent until the gate ends
// before its held level returns: 3 samples instead of the rest's first one.
TEST_F(VoiceRender, TiedNoteGateRunsThreeSamplesIntoAFollowingRest) {
  struct Case {
    const char* text;
    int silentSamples;
  };
  const Case cases[] = {{"@56 w99 p1 o4 l4 c r c", 1}, {"@56 w99 p1 o4 l4 c&r c", 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    start(0, k.text);
    const std::vector<int16_t> s = render(0, 20000);
    // The quarter's 16036.36 samples end with sample 16035; the rest starts.
    ASSERT_NE(s[2 * 16035], 0);
    for (int i = 16036; i < 16036 + k.silentSamples; ++i) EXPECT_EQ(s[2 * i], 0) << i;
    const int16_t held = s[2 * (16036 + k.silentSamples)];
    EXPECT_NE(held, 0) << "the held level is back";
    for (int i = 16036 + k.silentSamples; i < 20000; ++i) ASSERT_EQ(s[2 * i], held) << i;
  }
}

}  // namespace
}  // namespace pelundario
