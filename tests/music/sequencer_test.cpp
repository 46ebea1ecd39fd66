// The channel sequencer: what programs play, in which order, with which
// attacks, timing and parameters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "music/sound_engine.h"
#include "music_test_support.h"

namespace pelundario {
namespace {

using test::playText;
using test::runSample;

// For a text that repeats, maxNotes is what ends the run, so it equals the number of notes listed.
// For a text that stops it must be larger than that number, or the run would end before the
// channel does.
struct PlayCase {
  const char* text;
  size_t maxNotes;
  const char* notes;
  bool stillPlaying;
};

// GoogleTest finds this overload through the type's namespace and prints the text, not the raw
// bytes, when a case fails.
void PrintTo(const PlayCase& c, std::ostream* os) {
  *os << "'" << c.text << "'";
}

// Each case plays in a new engine, so no loop state or parameter carries over from another text.
class SequencerPlays : public testing::TestWithParam<PlayCase> {};

TEST_P(SequencerPlays, NotesInOrder) {
  auto engine = std::make_unique<SoundEngine>();
  const PlayCase& c = GetParam();
  const test::Played played = playText(*engine, 1, c.text, c.maxNotes);
  EXPECT_EQ(played.notes, c.notes) << "text '" << c.text << "'";
  EXPECT_EQ(played.playing, c.stillPlaying) << "text '" << c.text << "'";
}

// Without x a text starts again from the top, or from L. A loop runs twice without a number, and
// both 0 and 1 play it once. '/' and ':' leave the loop on its last pass, so [c/d]3 gives c d c d
// c. Loops nest four deep, 2 x 2 x 2 x 2 = 16 notes; a fifth '[' stops the channel, as does a ']'
// with no loop open. "c L r" keeps playing without a further note, so the sample limit ends that
// run.
INSTANTIATE_TEST_SUITE_P(
    LoopsAndEnds, SequencerPlays,
    testing::Values(PlayCase{"c L d", 5, "c d d d d", true}, PlayCase{"c", 4, "c c c c", true},
                    PlayCase{"r4", 5, "", false}, PlayCase{"cx", 5, "c", false},
                    PlayCase{"[c]3x", 9, "c c c", false}, PlayCase{"[c]x", 9, "c c", false},
                    PlayCase{"[c]0x", 9, "c", false}, PlayCase{"[c]1x", 9, "c", false},
                    PlayCase{"[c/d]3x", 9, "c d c d c", false},
                    PlayCase{"[c:d]e x", 9, "c d c e", false}, PlayCase{"c]d", 9, "c", false},
                    PlayCase{"[c[d]3]2x", 20, "c d d d c d d d", false},
                    PlayCase{"[[[[c]]]]x", 40, "c c c c c c c c c c c c c c c c", false},
                    PlayCase{"[[[[[c]]]]]x", 40, "", false}, PlayCase{"c[[[[[d", 40, "c", false},
                    PlayCase{"c/d x", 9, "c d", false},
                    // A looped part that takes no time stops the channel at its wrap.
                    PlayCase{"c L v10", 9, "c", false}, PlayCase{"c v10", 4, "c c c c", true},
                    PlayCase{"c L [v]3", 9, "c", false}, PlayCase{"c L r", 9, "c", true},
                    // After a wrap the loop stack starts empty again.
                    PlayCase{"[c/d]", 7, "c d c c d c c", true}));

// Both strings run in parallel, with one letter in attacks for each name in notes.
struct AttackCase {
  const char* text;
  const char* notes;
  const char* attacks;  // A new attack, L legato
};

void PrintTo(const AttackCase& c, std::ostream* os) {
  *os << "'" << c.text << "'";
}

class SequencerAttacks : public testing::TestWithParam<AttackCase> {};

TEST_P(SequencerAttacks, TiesAndGates) {
  auto engine = std::make_unique<SoundEngine>();
  const AttackCase& c = GetParam();
  // Ten is more than any of these texts plays, and each ends in x, so the runs end with the
  // channel.
  const test::Played played = playText(*engine, 2, c.text, 10);
  EXPECT_EQ(played.notes, c.notes) << "text '" << c.text << "'";
  EXPECT_EQ(played.attacks, c.attacks) << "text '" << c.text << "'";
}

// '&' joins just the next note: in "c4&d4 ex" the e attacks again. At q8 the key goes up in the
// very sample in which the next note starts, so each note attacks. At q9 the key is still down
// when the next note comes, which makes it legato. A rest lets the key go even at q9, so the d
// after it is a new attack.
INSTANTIATE_TEST_SUITE_P(
    TiesGates, SequencerAttacks,
    testing::Values(AttackCase{"c4&c4x", "c c", "AL"}, AttackCase{"c4&d4 ex", "c d e", "ALA"},
                    AttackCase{"c&d&e fx", "c d e f", "ALLA"},
                    AttackCase{"q8 ccdx", "c c d", "AAA"}, AttackCase{"q9 ccdx", "c c d", "ALL"},
                    AttackCase{"q1 ccx", "c c", "AA"}, AttackCase{"q9 c r dx", "c d", "AA"}));

TEST(Sequencer, GateKeepsTheKeyDownForItsEighths) {
  struct Case {
    const char* text;
    double keyDownSamples;
  };
  // A quarter note at the reset tempo lasts 16036.36 samples.
  const Case cases[] = {{"q1c4x", 16036.36 / 8}, {"q4c4x", 16036.36 / 2}, {"q8c4x", 16036.36}};
  for (const Case& c : cases) {
    auto engine = std::make_unique<SoundEngine>();
    engine->playChannelText(3, c.text);
    long down = 0;
    // The limit is longer than one quarter, so x normally ends the loop; it also keeps a channel
    // that never stops from hanging the test.
    for (long s = 0; s < 20000 && engine->isChannelPlaying(3); ++s) {
      // Counted before the sample runs, because the key is already down when playChannelText
      // returns.
      if (engine->channel(3).keyOn == 1) ++down;
      runSample(*engine, 3);
    }
    // The count is whole samples but the gate has a fraction. For q1 it is 2004.545: after 2004
    // samples less than 1 is left, so the key goes up and 2004 are counted.
    EXPECT_NEAR(down, c.keyDownSamples, 1.5) << c.text;
  }
}

// A step adds the new duration to what is left of the old one. After 16036 samples 0.3636 remains,
// so the second quarter starts with 16036.7272. Dropping the remainder would lose about 363
// samples over 1000 quarters, far outside the tolerance of one.
TEST(Sequencer, DurationsCarryTheirFraction) {
  auto engine = std::make_unique<SoundEngine>();
  EXPECT_NEAR(engine->noteDuration(0, 48), 16036.3636, 1e-4);  // reset tempo 165
  engine->playChannelText(1, "c4");
  const Channel& c = engine->channel(1);
  EXPECT_NEAR(c.timeLeft, 16036.3636, 1e-4);
  long samples = 0;
  int steps = 0;
  while (steps < 1000) {
    ++samples;
    const double before = c.timeLeft;
    runSample(*engine, 1);
    // The time left falls by one in each sample and rises only when a step has added a note's
    // length, so a rise counts the steps.
    if (c.timeLeft > before) ++steps;
  }
  // The 1001st quarter starts within one sample of 1000 x 16036.36.
  EXPECT_NEAR(static_cast<double>(samples), 16036363.6, 1.0);
}

TEST(Sequencer, TempoZeroFollowsChannelZero) {
  auto engine = std::make_unique<SoundEngine>();
  engine->playChannelText(0, "t120 c1");
  engine->playChannelText(3, "t0 c4 c4");
  // The reference stays good across the restarts below, because the engine keeps its channels in
  // place.
  Channel& c = engine->channel(3);
  EXPECT_EQ(c.tempo, 0);
  EXPECT_DOUBLE_EQ(c.timeLeft, 22050);  // a quarter at channel 0's 120
  // Channel 3 is not restarted, so its next note must pick up the new tempo from channel 0 by
  // itself.
  engine->playChannelText(0, "t60 c1");
  engine->stepChannel(3);
  // The step was called with no samples run, so the first quarter's 22050 is still there and the
  // new 44100 is added to it.
  EXPECT_DOUBLE_EQ(c.timeLeft, 22050 + 44100);  // channel 0 now at 60

  engine->playChannelText(3, "t0.50 c4");
  // Tempo is held in hundredths. A fraction after t0 makes it 0.50, stored as 50, which is no
  // longer zero, so the channel stops following channel 0.
  EXPECT_EQ(c.tempo, 50);
  EXPECT_DOUBLE_EQ(c.timeLeft, 48 * 1058400000.0 / (50 * 192));

  engine->playChannelText(0, "t0 c4");
  // Channel 0 has no other channel to follow, so its t0 is raised to the floor of 15, stored as
  // 1500.
  EXPECT_EQ(engine->channel(0).tempo, 1500);
}

TEST(Sequencer, ZeroTempoOnChannelZeroPlaysAtOneHundredTwenty) {
  auto engine = std::make_unique<SoundEngine>();
  // Set directly, because t0 in a text on channel 0 compiles to 15 and can't produce a zero.
  engine->channel(0).tempo = 0;
  EXPECT_DOUBLE_EQ(engine->noteDuration(0, 48), 22050);
  engine->channel(4).tempo = 0;  // follows channel 0, which has none either
  EXPECT_DOUBLE_EQ(engine->noteDuration(4, 48), 22050);
}

TEST(Sequencer, PitchTableAndInterpolation) {
  struct Case {
    int note;
    int detune;
    double hz;
  };
  // Detune is in hundredths of a semitone, with a straight line between neighbouring notes: 57
  // with 50 is halfway from 440 to 466.16. Larger values cross notes: 10 with -128 is 8.72, so
  // 0.72 of the way from note 8 to note 9. The note alone is limited to 100, so 101 sounds like
  // 100, yet a detune may still rise above it: 100 with 127 lies 0.27 past note 101. Anything
  // below note 0 gives note 0.
  const Case cases[] = {
      {57, 0, 440.0},         {57, 50, 453.081881},    {57, -1, 439.753047},  {0, 0, 16.351598},
      {48, 0, 261.625565},    {100, 0, 5274.040911},   {101, 0, 5274.040911}, {120, 0, 5274.040911},
      {57, 99, 465.902124},   {58, -100, 440.0},       {-1, 0, 16.351598},    {0, -1, 16.351598},
      {100, 99, 5584.515595}, {100, 127, 5677.361649}, {10, -128, 27.067832},
  };
  for (const Case& c : cases) {
    // The tolerance is half of the last decimal written in the table.
    EXPECT_NEAR(SoundEngine::notePitch(c.note, c.detune), c.hz, 5e-7)
        << "note " << c.note << " detune " << c.detune;
  }
}

TEST(Sequencer, TransposeDetuneAndTheTopNote) {
  auto engine = std::make_unique<SoundEngine>();
  const Channel& c = engine->channel(5);
  // The start takes the first step at once, so the pitch can be read without running a sample. An
  // a in the default octave is note 57; 12 more is 69, one octave up at 880 Hz.
  engine->playChannelText(5, "_12 a");
  EXPECT_DOUBLE_EQ(c.baseFrequency, 880.0);
  // This b is note 107 and is lowered to the top note, 100.
  engine->playChannelText(5, "o8b");
  EXPECT_DOUBLE_EQ(c.baseFrequency, SoundEngine::notePitch(100, 0));
  engine->playChannelText(5, "D50 a");
  EXPECT_NEAR(c.baseFrequency, 453.081881, 5e-7);
  engine->playChannelText(5, "a");
  EXPECT_EQ(c.detune, 0) << "a reset clears the detune";
  EXPECT_DOUBLE_EQ(c.baseFrequency, 440.0);
  // Uses c+ because o0c compiles to the rest code. Note 1 less 60 is -59, which is raised to note
  // 0.
  engine->playChannelText(5, "_-60 o0c+");
  EXPECT_DOUBLE_EQ(c.baseFrequency, SoundEngine::notePitch(0, 0));
}

TEST(Sequencer, ParameterConversions) {
  struct Case {
    const char* text;
    // Returning double lets one table check integer and floating-point fields alike.
    std::function<double(const Channel&)> field;
    double value;
  };
  // Some conversions are not plain scaling. w adds one first, so w84 is 0.85 and w0 is 0.01, never
  // 0. j is squared: 33 x 33 / 9801 is one ninth, and j99 is exactly 1. Volume steps stop at 0 and
  // 15, and "v7()(" goes 6, 7, 6. A new t also discards the old fraction, so t60 after t90.5 gives
  // 6000.
  const Case cases[] = {
      {"s-80", [](const Channel& c) { return c.sweepRate; }, -0.032},
      {"n5", [](const Channel& c) { return c.vibratoDelay; }, 4410},
      {"m10", [](const Channel& c) { return c.vibratoDepth; }, 0.005},
      {"w84", [](const Channel& c) { return c.filterCoefficient; }, 0.85},
      {"w99", [](const Channel& c) { return c.filterCoefficient; }, 1.0},
      {"w0", [](const Channel& c) { return c.filterCoefficient; }, 0.01},
      {"j99", [](const Channel& c) { return c.sustainLevel; }, 1.0},
      {"j33", [](const Channel& c) { return c.sustainLevel; }, 33.0 * 33 / 9801},
      {"h99", [](const Channel& c) { return c.attackRate; }, 0.01},
      {"h0", [](const Channel& c) { return c.attackRate; }, 0},
      {"i30", [](const Channel& c) { return c.decayRate; }, 0.0003},
      {"v0(", [](const Channel& c) { return c.volume; }, 0},
      {"v15)", [](const Channel& c) { return c.volume; }, 15},
      {"v7()(", [](const Channel& c) { return c.volume; }, 6},
      {"p3", [](const Channel& c) { return c.pan; }, 3},
      {"@56", [](const Channel& c) { return c.tone; }, 56},
      {"q3", [](const Channel& c) { return c.gate; }, 3},
      {"_-3", [](const Channel& c) { return c.transpose; }, -3},
      {"D-99", [](const Channel& c) { return c.detune; }, -99},
      {"t120.25", [](const Channel& c) { return c.tempo; }, 12025},
      {"t90.5 t60", [](const Channel& c) { return c.tempo; }, 6000},
  };
  for (const Case& k : cases) {
    auto engine = std::make_unique<SoundEngine>();
    // These texts hold no note or rest, so the start runs through them at once and the values can
    // be read straight away.
    engine->playChannelText(6, k.text);
    EXPECT_NEAR(k.field(engine->channel(6)), k.value, 1e-12) << k.text;
  }
}

TEST(Sequencer, ZeroSweepAndDepthClearTheirOffsets) {
  auto engine = std::make_unique<SoundEngine>();
  Channel& c = engine->channel(7);
  c.sweepOffset = 5;
  engine->playChannelText(7, "s3");
  EXPECT_EQ(c.sweepOffset, 5) << "sweepOffset is the voice's until key-on";
  engine->playChannelText(7, "s0");
  EXPECT_EQ(c.sweepOffset, 0);
  // The second c plays legato (key held as by a long gate), so only 'm0' can clear.
  for (const char* text : {"c4 m0 c4", "c4 m1 c4"}) {
    engine->playChannelText(7, text);
    // Written after the start and before the second note, so that only the step below can clear
    // it.
    c.vibratoOffset = 2;
    c.keyOn = 1;
    engine->stepChannel(7);
    // text[4] is the digit after m: zero depth clears the offset, any other depth leaves it.
    EXPECT_EQ(c.vibratoOffset, text[4] == '0' ? 0 : 2) << text;
  }
}

// A start gives every field of the start part its reset value and leaves
// every field of the kept part as it was: the voice's state and the loop
// ends carry on, whatever a song left in them.
TEST(Sequencer, ResetGivesEveryResetValueAndStepsOnce) {
  auto engine = std::make_unique<SoundEngine>();
  // Moves the parameters away from their reset values. The two open loops raise loopDepth to 2,
  // and the rest takes time, so the first step ends there with the loops still open.
  engine->playChannelText(4, "t60@9_3D20q3v4p2w10h5i6j7m8n9s10[[ r");
  Channel& c = engine->channel(4);
  ASSERT_EQ(c.loopDepth, 2);
  c.phase = 123;
  // The reset below takes a step, so the old program has to be gone first, or it would set its
  // parameters again.
  engine->stopChannel(4);
  engine->clearProgram(4);
  // Fields that the text can't reach get values by hand, so one that the reset forgets, or one
  // that it wrongly clears, shows up in the comparisons.
  c.noteCount = 7, c.timeLeft = 5.5, c.tie = 1, c.gateLeft = 9, c.loopPass[1] = 3;
  c.vibratoDelayLeft = 11, c.noiseLfsr = 1, c.noiseMode = 1, c.vibratoStep = 2;
  c.vibratoOffset = 3, c.vibratoCountdown = 4, c.envelopeRestart = 0, c.envelopeLevel = 0.5;
  c.envelopePhase = Sustain;
  c.loopEnd[1] = 40, c.loopCount[1] = 3, c.textOwned = 1, c.baseFrequency = 440;
  c.frequency = 441, c.sweepOffset = 2, c.noisePhase = 7, c.noiseLevel = -9, c.filterLeft = 0.25;
  c.filterRight = -0.25, c.mixGain = 0.5;
  // Copies just the kept part, after the last change to it and before the reset.
  const ChannelKept kept = c;

  engine->resetChannel(4);  // an empty program: resets, then stops at once
  ChannelStart expected{};
  expected.pc = 2;  // the first step read the EndChannel at byte 0
  EXPECT_TRUE(static_cast<const ChannelStart&>(c) == expected);
  const Channel fresh{};
  EXPECT_EQ(c.tone, fresh.tone);
  EXPECT_EQ(c.tempo, fresh.tempo);
  EXPECT_EQ(c.volume, fresh.volume);
  EXPECT_EQ(c.pan, fresh.pan);
  EXPECT_EQ(c.filterCoefficient, fresh.filterCoefficient);
  EXPECT_EQ(c.attackRate, fresh.attackRate);
  EXPECT_EQ(c.envelopeRestart, 1);
  EXPECT_EQ(c.loopDepth, 0);
  EXPECT_EQ(c.noteCount, 0);
  EXPECT_EQ(c.playing, 0) << "EndChannel at byte 0 stops on the first step";

  // Stopping lets the key go, which is the one change allowed in the kept part.
  ChannelKept expectedKept = kept;
  expectedKept.keyOn = 0;  // the stop
  EXPECT_TRUE(static_cast<const ChannelKept&>(c) == expectedKept);
  EXPECT_EQ(c.phase, 123) << "the oscillator phase is the voice's";
  EXPECT_EQ(c.loopEnd[1], 40);
  EXPECT_EQ(c.mixGain, 0.5);
}

TEST(Sequencer, EnvelopeResetTouchesTheEnvelopeAlone) {
  auto engine = std::make_unique<SoundEngine>();
  engine->playChannelText(2, "h5i6j7 c");
  Channel& c = engine->channel(2);
  c.envelopeLevel = 0.75, c.envelopePhase = Decay, c.envelopeRestart = 0;
  // A full copy taken after the edits, so later differences can come only from resetEnvelope.
  const Channel before = c;
  engine->resetEnvelope(2);
  EXPECT_TRUE(static_cast<const ChannelEnvelope&>(c) == ChannelEnvelope{});
  Channel expected = before;
  // Assigning through the base reference replaces the envelope fields alone and leaves the rest of
  // the copy as it was before the call.
  static_cast<ChannelEnvelope&>(expected) = ChannelEnvelope{};
  EXPECT_TRUE(static_cast<const ChannelStart&>(c) == static_cast<const ChannelStart&>(expected));
  EXPECT_TRUE(static_cast<const ChannelKept&>(c) == static_cast<const ChannelKept&>(expected));
}

TEST(Sequencer, OutOfRangeChannelsDoNothing) {
  auto engine = std::make_unique<SoundEngine>();
  // Covers one below the range, the first number past it and one far beyond. The calls must return
  // without touching a channel, and the two queries answer false and 0.
  for (int bad : {-1, EngineChannelCount, 1000}) {
    engine->resetChannel(bad);
    engine->stepChannel(bad);
    engine->resetEnvelope(bad);
    engine->stopChannel(bad);
    engine->clearProgram(bad);
    EXPECT_FALSE(engine->isChannelPlaying(bad));
    EXPECT_EQ(engine->noteDuration(bad, 48), 0);
  }
}

}  // namespace
}  // namespace pelundario
