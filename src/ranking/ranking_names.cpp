/*
 * Turns the text of the names file into a list of results and back, and holds the rules for names.
 * The parser takes words off the front of a line in a fixed order and drops the line at the first
 * bad one; the renderer writes the same fields in that order, so the two must change together.
 * Checking and cleaning a name share one letter test and one length limit, so a cleaned name
 * passes the check.
 */
#include "ranking/ranking_names.h"

#include <charconv>

#include "gfx/font_text.h"

namespace pelundario {

namespace {

constexpr std::array<std::string_view, 3> ModeWords = {"endless", "120sec", "5000pts"};

constexpr std::string_view Header =
    "# Pelundario: who made each result of ranking.dat.\n"
    "# MODE VALUE START_LEVEL DATE NAME\n";

bool allowedLetter(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if (c == ' ' || c == '-' || c == '.') return true;
  // The accented letters, not the punctuation the font also has.
  return c >= 0xC0 && c <= 0xFF && fontHasGlyph(c);
}

// Shortens s past the word but leaves the space after it, which the parser relies on to find where
// the name begins. The result points into the caller's text, and is empty when no word is left.
std::string_view nextWord(std::string_view& s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  size_t end = s.find(' ');
  if (end == std::string_view::npos) end = s.size();
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

bool readInt(std::string_view word, int64_t low, int64_t high, int64_t& out) {
  if (word.empty()) return false;
  int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up: "12x" stops at the x and is refused.
  if (ec != std::errc() || ptr != word.data() + word.size() || value < low || value > high)
    return false;
  out = value;
  return true;
}

bool validDate(std::string_view date) {
  if (date == "-") return true;
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (date[i] < '0' || date[i] > '9') return false;
  }
  return true;
}

}  // namespace

bool validPlayerName(std::string_view name) {
  size_t pos = 0, letters = 0;
  char32_t c;
  while (nextCodePoint(name, pos, c)) {
    if (!allowedLetter(c) || ++letters > MaxPlayerNameLetters) return false;
  }
  return true;
}

std::string cleanPlayerName(std::string_view text) {
  std::string out;
  size_t pos = 0, letters = 0;
  char32_t c;
  while (letters < MaxPlayerNameLetters) {
    // Remembers where the letter starts, so that all its UTF-8 bytes are copied together.
    const size_t start = pos;
    if (!nextCodePoint(text, pos, c)) break;
    if (!allowedLetter(c)) continue;
    out.append(text.substr(start, pos - start));
    ++letters;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string_view modeWord(GameMode mode) {
  const int index = static_cast<int>(mode);
  return index >= 0 && index < 3 ? ModeWords[index] : ModeWords[0];
}

std::vector<NamedResult> parseNamesFile(std::string_view text) {
  std::vector<NamedResult> results;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    // Without a newline the rest is the last line; npos + 1 would wrap to 0 and the loop would
    // never end.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;

    NamedResult r;
    const std::string_view mode = nextWord(line);
    int m = 0;
    while (m < 3 && ModeWords[m] != mode) ++m;
    int64_t value = 0, level = 0;
    // The order of these tests matters: each nextWord call moves line on, so the value has to be
    // read before the level.
    if (m == 3 || !readInt(nextWord(line), INT32_MIN, INT32_MAX, value) ||
        !readInt(nextWord(line), 1, MaxStartLevel, level)) {
      continue;
    }
    const std::string_view date = nextWord(line);
    if (!validDate(date)) continue;
    // One space separates the date from the name, which may hold spaces.
    if (!line.empty()) line.remove_prefix(1);
    if (!validPlayerName(line)) continue;
    r.mode = static_cast<GameMode>(m);
    r.value = static_cast<int32_t>(value);
    r.note = {std::string(line), static_cast<int>(level), date == "-" ? "" : std::string(date)};
    results.push_back(std::move(r));
  }
  return results;
}

std::string renderNamesFile(const std::vector<NamedResult>& results) {
  std::string text(Header);
  for (const NamedResult& r : results) {
    // An unknown date is written as "-" to hold its place; left out, the name's first word would
    // be read as the date.
    text += std::string(modeWord(r.mode)) + ' ' + std::to_string(r.value) + ' ' +
            std::to_string(r.note.startLevel) + ' ' + (r.note.date.empty() ? "-" : r.note.date) +
            ' ' + r.note.name + '\n';
  }
  return text;
}

std::string namesPathFor(const std::string& rankingPath) {
  // Keeps the slash: "save/ranking.dat" gives "save/ranking-names.txt", and a bare file name gives
  // a bare one.
  const size_t slash = rankingPath.rfind('/');
  return (slash == std::string::npos ? std::string() : rankingPath.substr(0, slash + 1)) +
         "ranking-names.txt";
}

}  // namespace pelundario
