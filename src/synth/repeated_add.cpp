#include "synth/repeated_add.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pelundario::voice_internal {

namespace {

// std::bit_cast, which the browser build's standard library lacks.
template <typename To, typename From>
To bitsAs(From from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// A double's magnitude is its significand M (with the hidden bit) times the
// grid of its power of two, 2^(exponent - 1075). On one binade's grid every
// sum x + d whose exact value stays strictly inside the binade rounds to x
// plus the same multiple of the grid, whatever x is: d rounded to the grid.
// Only when d lies exactly halfway between two grid points does the tie go
// to the even significand, which is the same step again once x's significand
// and the step are even. So a run of additions inside a binade is one
// multiplication, and only the additions that leave it are made one by one.
constexpr uint64_t SignBit = uint64_t{1} << 63;
constexpr uint64_t HiddenBit = uint64_t{1} << 52;
constexpr uint64_t FractionBits = HiddenBit - 1;
constexpr uint64_t LowestInside = HiddenBit + 1;  // keeps exact sums off the binade's foot
constexpr uint64_t HighestInside = 2 * HiddenBit - 1;
constexpr int LowestRunExponent = 64;     // biased: far above the subnormals
constexpr int PhaseExponent = 1023 + 15;  // biased exponent of 32768..65535
constexpr double PhaseWrap = 44100;       // phase units per cycle
// 44100 on the grid of 32768..65535 (2^-37 per unit).
constexpr uint64_t PhaseWrapUnits = uint64_t{44100} << 37;

int exponentOf(uint64_t bits) {
  return static_cast<int>((bits >> 52) & 0x7ff);
}

// How many steps fit in the room: room / step rounded down. Both are below
// 2^53, so the double quotient is within q x 2^-53 < 1 / step of the exact
// one, closer than the next whole number: truncating it is exact.
uint64_t wholeSteps(uint64_t room, uint64_t step) {
  return static_cast<uint64_t>(static_cast<double>(room) / static_cast<double>(step));
}

// Given y1 and y2 = y1 + d as the doubles round it, how many more additions
// of d from y2 on stay inside y2's binade (and, for the phase, below the
// wrap); their result goes to `out`. 0 when the run cannot be proved linear.
uint64_t linearRun(double y1, double y2, double d, uint64_t times, bool belowWrap, double& out) {
  const uint64_t b1 = bitsAs<uint64_t>(y1);
  const uint64_t b2 = bitsAs<uint64_t>(y2);
  const int exponent = exponentOf(b2);
  if (((b1 ^ b2) >> 52) != 0 || exponent < LowestRunExponent || exponent == 0x7ff) return 0;
  const uint64_t m1 = (b1 & FractionBits) | HiddenBit;
  const uint64_t m2 = (b2 & FractionBits) | HiddenBit;
  if (m2 < LowestInside || m2 > HighestInside) return 0;
  const int64_t step = static_cast<int64_t>(m2) - static_cast<int64_t>(m1);  // in magnitude
  // Exact: both lie on one grid, and d is within half a grid step of y2 - y1.
  const double rest = d - (y2 - y1);
  const double halfUnit = bitsAs<double>(static_cast<uint64_t>(exponent - 53) << 52);
  if (std::fabs(rest) == halfUnit && (((m2 | static_cast<uint64_t>(step)) & 1) != 0)) return 0;

  uint64_t runs = times;
  if (step > 0) {
    uint64_t room = HighestInside - m2;
    if (belowWrap && exponent == PhaseExponent) {
      if (m2 >= PhaseWrapUnits) return 0;
      room = std::min(room, PhaseWrapUnits - 1 - m2);
    }
    runs = std::min(runs, wholeSteps(room, static_cast<uint64_t>(step)));
  } else if (step < 0) {
    runs = std::min(runs, wholeSteps(m2 - LowestInside, static_cast<uint64_t>(-step)));
  }
  const uint64_t m = m2 + static_cast<uint64_t>(step) * runs;  // wraps back for a negative step
  out = bitsAs<double>((b2 & (SignBit | ~FractionBits)) | (m & FractionBits));
  return runs;
}

}  // namespace

double repeatAdd(double x, double d, uint64_t times) {
  if (times == 0) return x;
  if (d == 0) return x + d;  // once is as good as any number of times
  while (times > 0) {
    const double next = x + d;
    --times;
    double far = next;
    const uint64_t runs = times > 0 ? linearRun(x, next, d, times, false, far) : 0;
    times -= runs;
    x = far;
  }
  return x;
}

double advancePhase(double phase, double frequency, uint64_t times) {
  // Below this the phase's binades hold fewer than about eight samples.
  const double shortRuns = 16 * frequency;
  while (times > 0) {
    double next = phase + frequency;
    --times;
    if (next >= PhaseWrap) {
      phase = next - PhaseWrap;
      continue;
    }
    if (frequency == 0) return next;  // it stands still; one addition settled a zero's sign
    if (next < shortRuns) {  // a binade of a few samples: adding is cheaper than a run
      phase = next;
      continue;
    }
    double far = next;
    const uint64_t runs = times > 0 ? linearRun(phase, next, frequency, times, true, far) : 0;
    times -= runs;
    phase = far;
  }
  return phase;
}

}  // namespace pelundario::voice_internal
