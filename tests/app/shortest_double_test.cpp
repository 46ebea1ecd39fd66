// The trace's portable double text against the standard library's own
// shortest form, for builds whose library has none: any difference would
// make a browser trace differ from the desktop's.
#include "app/run/shortest_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace pelundario::testing {
namespace {

std::string portable(double value) {
  char text[400];
  char* end = writeShortestDouble(text, text + sizeof text, value);
  return end == nullptr ? "<does not fit>" : std::string(text, end);
}

#if defined(__cpp_lib_to_chars)
std::string standard(double value) {
  char text[400];
  const auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

// Checks one value and says which, so that a sweep names its first failure.
::testing::AssertionResult sameAsStandard(double value) {
  const std::string a = portable(value), b = standard(value);
  if (a == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "bits " << std::hex << std::bit_cast<uint64_t>(value)
                                       << ": portable " << a << ", standard " << b;
}

TEST(ShortestDouble, MatchesTheStandardLibraryAcrossTheRange) {
  // Every power of two (the uneven rounding gaps), each neighbour of the
  // fixed/scientific switch points, and the edges of the range.
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    ASSERT_TRUE(sameAsStandard(p));
    ASSERT_TRUE(sameAsStandard(std::nextafter(p, 0.0)));
    ASSERT_TRUE(sameAsStandard(std::nextafter(p, 2 * p)));
  }
  for (int e = -30; e <= 30; ++e) {
    const double p = std::pow(10.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), 1.5 * p, 123.25 * p}) {
      ASSERT_TRUE(sameAsStandard(v));
      ASSERT_TRUE(sameAsStandard(-v));
    }
  }
  for (double v : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                   std::numeric_limits<double>::denorm_min(), 0.1 + 0.2, 1.0 / 3.0, 5e-324,
                   9007199254740993.0, 1e21, 1e22, 123456789012345680.0}) {
    ASSERT_TRUE(sameAsStandard(v));
  }
  // Values like the game's own: fall speeds and accumulators built from
  // sixtieths and factors of a row.
  double accumulator = 0.0, speed = 4.0;
  for (int frame = 0; frame < 20000; ++frame) {
    accumulator += speed / 120.0;
    if (accumulator >= 1.0) accumulator -= 1.0;
    speed *= 1.0001;
    ASSERT_TRUE(sameAsStandard(accumulator));
    ASSERT_TRUE(sameAsStandard(speed));
  }
  // Arbitrary bit patterns of every magnitude.
  std::mt19937_64 random(15);
  for (int i = 0; i < 100000; ++i) {
    const double v = std::bit_cast<double>(random());
    if (std::isnan(v)) continue;
    ASSERT_TRUE(sameAsStandard(v));
  }
}
#endif

TEST(ShortestDouble, WritesTheSpecialValuesAndRefusesAShortBuffer) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {100.0, "100"},
      {1e4, "10000"},    // as long as 1e+04: fixed wins the tie
      {1e5, "1e+05"},    // shorter in scientific form
      {0.001, "0.001"},  // as long as 1e-03
      {0.0001, "1e-04"},
      {0.1 + 0.2, "0.30000000000000004"},
      {47.42877500021859, "47.42877500021859"},
      {1.5e300, "1.5e+300"},
      {-2.5e-308, "-2.5e-308"},
  };
  for (const Case& c : cases) EXPECT_EQ(portable(c.value), c.text) << c.text;

  char small[4];
  EXPECT_EQ(writeShortestDouble(small, small + sizeof small, 0.125), nullptr);
  EXPECT_NE(writeShortestDouble(small, small + sizeof small, 0.25), nullptr);  // "0.25" just fits
}

}  // namespace
}  // namespace pelundario::testing
