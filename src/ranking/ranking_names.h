// Whose result is whose: ranking-names.txt beside ranking.dat keeps, for
// every result of the top fives, the player's name, the start level and the
// date it was made, one plain text line each:
//
//   endless 15230 1 2027-01-02 Ana
//
// (mode, value, start level, date, name; the name runs to the line's end and
// may be empty). ranking.dat stays the 64 bytes it always was; a result with
// no line here simply shows no name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_state.h"

namespace pelundario {

constexpr size_t MaxPlayerNameLetters = 10;
// The names file is at most 15 lines of a few dozen bytes; anything far
// larger is no file this game wrote.
constexpr size_t MaxNamesFileBytes = 16 * 1024;  // bytes
constexpr int MaxStartLevel = 6;

// What a result carries beside its value.
struct ResultNote {
  std::string name;    // UTF-8, a valid player name or empty
  int startLevel = 1;  // 1 .. MaxStartLevel
  std::string date;    // "YYYY-MM-DD", or empty when unknown
  bool operator==(const ResultNote&) const = default;
};

struct NamedResult {
  GameMode mode = GameMode::Endless;
  int32_t value = 0;
  ResultNote note;
  bool operator==(const NamedResult&) const = default;
};

// Up to ten letters (a-z, A-Z and the font's accented small letters), digits,
// spaces, '-' and '.', in UTF-8.
bool validPlayerName(std::string_view name);
// The allowed part of text, at most ten letters: what a login's full name
// becomes ("José María" stays, "O'Brien" becomes "OBrien").
std::string cleanPlayerName(std::string_view text);

// The mode's word in the file: "endless", "120sec", "5000pts".
std::string_view modeWord(GameMode mode);

// The lines of a names file that parse; damaged lines (an unknown mode, a
// bad number, level or date, a name with bytes outside the allowed set) are
// skipped one by one. '#' lines and empty lines are comments.
std::vector<NamedResult> parseNamesFile(std::string_view text);
std::string renderNamesFile(const std::vector<NamedResult>& results);

// The file beside the ranking at rankingPath.
std::string namesPathFor(const std::string& rankingPath);

}  // namespace pelundario
