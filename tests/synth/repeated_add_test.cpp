// The shortcut for many additions of one constant against the additions
// made one by one: the same bits, signs of zero included.
#include "synth/repeated_add.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace pelundario::voice_internal {
namespace {

// Plain loops that add one step at a time serve as the model, and repeatAdd and advancePhase must
// return the same bits as they do. Tables of chosen values cover the places where rounding changes
// its behaviour, and seeded random values cover the ground between. The loops are only a valid
// model if the compiler rounds every addition to double, so they must not be built with options
// that let it regroup sums.
double addOneByOne(double x, double d, uint64_t times) {
  for (uint64_t i = 0; i < times; ++i) x += d;
  return x;
}

double phaseOneByOne(double phase, double frequency, uint64_t times) {
  for (uint64_t i = 0; i < times; ++i) {
    // One subtraction is enough only while the phase starts below 44100 and the frequency is at
    // most 44100; the cases below keep to that.
    phase += frequency;
    if (phase >= 44100) phase -= 44100;
  }
  return phase;
}

// Comparing bits tells 0.0 from -0.0, which == treats as equal.
uint64_t bitsOf(double x) {
  return std::bit_cast<uint64_t>(x);
}

struct AddCase {
  double x;
  double d;
  uint64_t times;
  const char* what;
};

TEST(RepeatAdd, MatchesTheAdditionsOneByOne) {
  const double ulp1 = std::ldexp(1.0, -52);
  // Ties by hand, in units of ulp1 above 1.0: from 0, adding 1.5 lands between 1 and 2 and goes to
  // the even 2, then 3.5 goes to 4, so every step moves by 2. From the odd 1, the first sum is 2.5
  // and goes to 2, a step of only 1.
  const AddCase cases[] = {
      {5000.25, -1, 20000, "a note counter running out and on below zero"},
      {0.3, -1, 70000, "a released gate falling through many powers of two"},
      {1e-30, -1, 10, "a tiny value: the first sums round"},
      {-0.0, 0.0, 5, "zero added to minus zero turns it plus"},
      {-0.0, -0.0, 5, "minus zero added to minus zero stays"},
      {7.0, 0.0, 1000, "adding zero changes nothing"},
      {1.0, 1.5 * ulp1, 100000, "halfway between grid points: ties go to even"},
      {1.0 + ulp1, 1.5 * ulp1, 100000, "a tie from an odd significand"},
      {1.0, 0.5 * ulp1, 1000, "a tie that stands still on an even significand"},
      {1.0 + ulp1, 0.5 * ulp1, 1000, "a tie that moves once, then stands still"},
      {1.0, 0.25 * ulp1, 1000, "a step below half the grid rounds away"},
      {1.0 + 10 * ulp1, -1.3125 * ulp1, 20, "down onto a power of two, where the grid halves"},
      {4503599627370000.0, 1, 1000, "counting up past 2^52, where the grid becomes 1, then 2"},
      {-4503599627370000.0, -1, 1000, "the same below zero"},
      {100.0, -0.1, 3000, "across zero downwards"},
      {-100.0, 0.1, 3000, "across zero upwards"},
      {1e300, 1e300, 100, "into infinity"},
      {1.0, 0.0004, 2'000'000, "a slow sweep"},
      {-3.0, -0.0005, 2'000'000, "a vibrato falling"},
  };
  for (const AddCase& c : cases) {
    // The small counts catch errors in the first steps that a long run could hide; with zero
    // times, x has to come back untouched, even as -0.0.
    for (uint64_t times : {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{3}, c.times}) {
      EXPECT_EQ(bitsOf(repeatAdd(c.x, c.d, times)), bitsOf(addOneByOne(c.x, c.d, times)))
          << c.what << ", " << times << " times";
    }
  }
}

TEST(RepeatAdd, MatchesTheAdditionsOneByOneOnRandomValues) {
  std::mt19937_64 random(16);
  std::uniform_real_distribution<double> magnitude(-20, 20);
  std::uniform_int_distribution<int> times(1, 5000);
  // The exponents of x and d are drawn separately, so either can be far larger than the other.
  for (int i = 0; i < 20000; ++i) {
    const double x = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                                static_cast<int>(magnitude(random)));
    double d = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                          static_cast<int>(magnitude(random)));
    // Values with few significant bits make ties and exact sums common.
    if (i % 3 == 0) d = std::ldexp(std::round(std::ldexp(d, 30)), -30);
    const uint64_t n = times(random);
    // Hexadecimal floats print the exact values, so a failing case can be copied into the table
    // above.
    ASSERT_EQ(bitsOf(repeatAdd(x, d, n)), bitsOf(addOneByOne(x, d, n)))
        << std::hexfloat << x << " + " << d << " x " << n;
  }
}

TEST(AdvancePhase, MatchesTheSamplesOneByOne) {
  const double ulp = std::ldexp(1.0, -37);  // the grid of 32768..65535
  // The tie just below the wrap by hand: 44100 - ulp plus half an ulp lies midway between two
  // doubles and rounds to the even one, 44100, so the phase wraps to exactly 0. A shortcut that
  // worked with the unrounded sum would wrap one sample late.
  struct Case {
    double phase;
    double frequency;
    const char* what;
  } const cases[] = {
      {0.0, 440.0, "a note from the start of a cycle"},
      {0.0, 261.625565, "a pitch with a long fraction"},
      {43000.5, 16.351598, "the lowest note near the wrap"},
      {12345.678, 20000.0, "the frequency ceiling: two samples a cycle"},
      {44099.999, 0.001, "a wrap from just below"},
      {44100 - ulp, 0.5 * ulp, "a tie just below the wrap"},
      {32768 - 3 * ulp, 1.5 * ulp, "a tie across a power of two"},
      {1000.0, std::ldexp(1.0, -60), "a frequency too small to move the phase"},
      {1000.0, 0.0, "a frequency of zero"},
      {0.0, -0.0, "a frequency of minus zero"},
      {-0.0, -0.0, "minus zero on minus zero"},
      {7.5, 44099.0, "nearly a whole cycle a sample"},
  };
  for (const Case& c : cases) {
    // 1500 is one block of samples. 250000 passes many wraps: at 440 the phase goes round about
    // 2494 times.
    for (uint64_t times :
         {uint64_t{0}, uint64_t{1}, uint64_t{2}, uint64_t{1500}, uint64_t{250000}}) {
      EXPECT_EQ(bitsOf(advancePhase(c.phase, c.frequency, times)),
                bitsOf(phaseOneByOne(c.phase, c.frequency, times)))
          << c.what << ", " << times << " samples";
    }
  }
  std::mt19937_64 random(44100);
  for (int i = 0; i < 3000; ++i) {
    // The start lies within one cycle and the frequency stays below 2^14 = 16384, so a step wraps
    // at most once. The low exponents give steps too small to wrap at all within n samples.
    const double phase = std::uniform_real_distribution<double>(0, 44100)(random);
    const double frequency = std::ldexp(std::uniform_real_distribution<double>(0, 1)(random),
                                        std::uniform_int_distribution<int>(-40, 14)(random));
    const uint64_t n = std::uniform_int_distribution<uint64_t>(1, 20000)(random);
    ASSERT_EQ(bitsOf(advancePhase(phase, frequency, n)), bitsOf(phaseOneByOne(phase, frequency, n)))
        << std::hexfloat << phase << " + " << frequency << " x " << n;
  }
}

}  // namespace
}  // namespace pelundario::voice_internal
