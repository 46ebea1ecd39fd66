// The shortest decimal text of a double that reads back to exactly the same
// value, laid out as std::to_chars(first, last, value) lays it out. For
// standard libraries that have no floating-point to_chars yet (the browser
// build's), so that a trace reads the same on every build.
#pragma once

namespace pelundario {

// Writes the text into [first, last) without a terminator and returns its
// end, or nullptr when it does not fit. Fixed or scientific notation,
// whichever is shorter, fixed on a tie; "inf", "nan" and "-0" as to_chars
// writes them.
char* writeShortestDouble(char* first, char* last, double value);

}  // namespace pelundario
