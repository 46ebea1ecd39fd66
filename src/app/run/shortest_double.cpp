#include "app/run/shortest_double.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pelundario {

namespace {

constexpr int MaxDigits = 17;       // significant digits that always read back
constexpr int ScientificSize = 32;  // bytes: "d.dddddddddddddddde-308" and slack

struct Decimal {
  char digits[MaxDigits + 2];  // significant digits, no point, terminated
  int count = 0;
  int exponent = 0;  // of the first digit
};

// The nearest decimal of count significant digits, as printf rounds it.
Decimal nearest(double value, int count) {
  char text[ScientificSize];
  std::snprintf(text, sizeof text, "%.*e", count - 1, value);
  Decimal d;
  const char* p = text;
  for (; *p != 'e'; ++p) {
    if (*p != '.') d.digits[d.count++] = *p;
  }
  d.digits[d.count] = '\0';
  d.exponent = std::atoi(p + 1);
  return d;
}

// The next decimal above d with as many digits (999 becomes 1000 as 100).
Decimal nextUp(Decimal d) {
  int i = d.count - 1;
  while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits[0] = '1';
    ++d.exponent;
  }
  return d;
}

bool readsBack(const Decimal& d, double value) {
  char text[ScientificSize];
  std::snprintf(text, sizeof text, "%c.%se%d", d.digits[0], d.digits + 1, d.exponent);
  return std::strtod(text, nullptr) == value;
}

// The shortest decimal that reads back to value, the nearest such one when
// several have as few digits. printf rounds correctly, so the nearest
// decimal of a length reads back whenever any of that length does, except
// below a power of two, where the gap to the next double down is half the
// gap above: there the one just above may be the only one that reads back.
// A length that reads back stays so with more digits, hence the search.
bool shortestOfLength(double value, int count, Decimal& out) {
  const Decimal d = nearest(value, count);
  if (readsBack(d, value)) {
    out = d;
    return true;
  }
  const Decimal up = nextUp(d);
  if (readsBack(up, value)) {
    out = up;
    return true;
  }
  return false;
}

Decimal shortest(double value) {
  Decimal best = nearest(value, MaxDigits);
  int low = 1, high = MaxDigits;
  while (low < high) {
    const int middle = (low + high) / 2;
    Decimal d;
    if (shortestOfLength(value, middle, d)) {
      high = middle;
      best = d;
    } else {
      low = middle + 1;
    }
  }
  if (high < MaxDigits) return best;
  shortestOfLength(value, MaxDigits, best);
  return best;
}

int decimalWidth(int n) {
  int width = 1;
  for (; n >= 10; n /= 10) ++width;
  return width;
}

}  // namespace

char* writeShortestDouble(char* first, char* last, double value) {
  // The form chosen is never longer than the scientific one.
  char text[2 * ScientificSize];
  char* out = text;
  if (std::signbit(value)) *out++ = '-';
  const double magnitude = std::fabs(value);
  if (std::isnan(value)) {
    std::memcpy(out, "nan", 3);
    out += 3;
  } else if (std::isinf(value)) {
    std::memcpy(out, "inf", 3);
    out += 3;
  } else if (magnitude == 0.0) {
    *out++ = '0';
  } else {
    const Decimal d = shortest(magnitude);
    const char* digits = d.digits;
    const int count = d.count;
    const int exponent = d.exponent;
    const int exponentWidth = decimalWidth(std::abs(exponent));
    const int scientificLength =
        count + (count > 1 ? 1 : 0) + 2 + (exponentWidth < 2 ? 2 : exponentWidth);
    int fixedLength = 0;
    if (exponent >= count - 1) {
      fixedLength = exponent + 1;  // an integer: the digits and zeros
    } else if (exponent >= 0) {
      fixedLength = count + 1;  // the point inside the digits
    } else {
      fixedLength = 1 + 1 + (-exponent - 1) + count;  // "0." and leading zeros
    }
    if (fixedLength <= scientificLength) {
      if (exponent >= count - 1) {
        // Any digits in place of the trailing zeros cost nothing, and the
        // nearest are the value's own: such a value is a whole number.
        out += std::snprintf(out, static_cast<size_t>(text + sizeof text - out), "%.0f", magnitude);
      } else if (exponent >= 0) {
        std::memcpy(out, digits, exponent + 1);
        out += exponent + 1;
        *out++ = '.';
        std::memcpy(out, digits + exponent + 1, count - exponent - 1);
        out += count - exponent - 1;
      } else {
        *out++ = '0';
        *out++ = '.';
        for (int i = 1; i < -exponent; ++i) *out++ = '0';
        std::memcpy(out, digits, count);
        out += count;
      }
    } else {
      *out++ = digits[0];
      if (count > 1) {
        *out++ = '.';
        std::memcpy(out, digits + 1, count - 1);
        out += count - 1;
      }
      out += std::snprintf(out, static_cast<size_t>(text + sizeof text - out), "e%c%02d",
                           exponent < 0 ? '-' : '+', std::abs(exponent));
    }
  }
  const size_t length = static_cast<size_t>(out - text);
  if (static_cast<size_t>(last - first) < length) return nullptr;
  std::memcpy(first, text, length);
  return first + length;
}

}  // namespace pelundario
