/*
 * Converts between replay text and an in-memory list of runs of equal frames. load reads a file
 * and hands its text to parse, which checks each line and adds it through appendRun, the same path
 * append uses for a single frame; save writes what serialize produces. Each run stores the number
 * of its last frame instead of its own count, so the length is the last run's end and frame can
 * search by bisection.
 */
#include "app/replay.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "app/key_names.h"

namespace pelundario {

namespace {

constexpr int MaxDirectionMask = 15;  // all four direction bits

// The carriage return counts as blank so that files with Windows line ends parse. The newline is
// left out because parse has already split on it.
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the next blank-separated field of s.
std::string_view nextField(std::string_view& s) {
  // The field is a view into the caller's text, not a copy, and it is empty once nothing but
  // blanks is left; parse relies on that to notice missing columns.
  s = trim(s);
  size_t end = 0;
  while (end < s.size() && !isBlank(s[end])) ++end;
  std::string_view field = s.substr(0, end);
  s.remove_prefix(end);
  return field;
}

enum class Number { Ok, Garbage, Negative, TooLarge };

// A whole decimal field, optionally negative, clamped to what int64 holds.
Number readNumber(std::string_view field, int64_t& value) {
  if (field.empty()) return Number::Garbage;
  const char* first = field.data();
  const char* last = field.data() + field.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  const bool negative = field.front() == '-';
  // from_chars leaves value unchanged when the number does not fit, so callers must look at the
  // result before they use value.
  if (ec == std::errc::result_out_of_range) return negative ? Number::Negative : Number::TooLarge;
  // The ptr test refuses trailing characters, as in "12x". A leading plus sign is refused too,
  // since from_chars does not accept one.
  if (ec != std::errc() || ptr != last) return Number::Garbage;
  // "-0" has a minus sign but the value 0, and counts as Ok.
  return negative && value < 0 ? Number::Negative : Number::Ok;
}

constexpr std::string_view KeyPrefix = "key=";

// The name of a key in the key column: the settings file's name without
// spaces, or F1.
std::string columnName(platform::Key key) {
  if (key == platform::Key::F1) return "F1";
  std::string name(keyName(keyCodeOf(key)));
  // Columns are separated by blanks, so a name such as "Left Shift" would fall apart when read
  // back; it is written as LeftShift.
  std::erase(name, ' ');
  return name;
}

// F1 is matched here, ahead of the settings names, to mirror columnName. parse takes a result of
// Count as an unknown key.
platform::Key columnKey(std::string_view name) {
  if (name == "F1" || name == "f1") return platform::Key::F1;
  return platformKey(keyFromName(name));
}

std::string lineError(size_t line, const std::string& what) {
  return "replay line " + std::to_string(line) + ": " + what;
}

}  // namespace

bool Replay::parse(std::string_view text, Replay& out, std::string& error) {
  // Lines collect in a local replay that is moved to out at the very end, so an error on a late
  // line leaves out as it was.
  Replay parsed;
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t newline = text.find('\n');
    std::string_view line = trim(text.substr(0, newline));
    // The last line may lack a newline. npos + 1 wraps to 0, which would remove nothing and loop
    // forever, hence the separate case.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.empty() || line.front() == '#') continue;

    std::string_view rest = line;
    // The elements of a braced list are evaluated from left to right, so the three calls take the
    // columns in order.
    const std::string_view fields[3] = {nextField(rest), nextField(rest), nextField(rest)};
    platform::Key key = platform::Key::Count;
    const std::string_view keyField = nextField(rest);
    if (keyField.substr(0, KeyPrefix.size()) == KeyPrefix) {
      key = columnKey(keyField.substr(KeyPrefix.size()));
      if (key == platform::Key::Count) {
        error = lineError(lineNumber, "unknown key \"" + std::string(keyField) + "\"");
        return false;
      }
    } else if (!keyField.empty()) {
      // Putting the stray field back into rest makes the next check refuse the line.
      rest = keyField;  // not a key column: reported below
    }
    // Fields fill from the left, so an empty third one is enough to show that fewer than three
    // were given.
    if (!trim(rest).empty() || fields[2].empty()) {
      error = lineError(lineNumber, "expected three numbers \"COUNT MASK BUTTONS\"");
      return false;
    }
    int64_t count = 0, mask = 0, buttons = 0;
    const Number readCount = readNumber(fields[0], count);
    const Number readMask = readNumber(fields[1], mask);
    const Number readButtons = readNumber(fields[2], buttons);
    // All three fields are checked for form before any is checked for range, so "-1 x 0" is
    // reported as malformed and not as a negative count.
    if (readCount == Number::Garbage || readMask == Number::Garbage ||
        readButtons == Number::Garbage) {
      error = lineError(lineNumber, "expected three decimal numbers \"COUNT MASK BUTTONS\"");
      return false;
    }
    if (readCount == Number::Negative) {
      error = lineError(lineNumber, "negative frame count");
      return false;
    }
    // parsed never grows past MaxFrames, so the subtraction cannot wrap: after 99,999,990 frames a
    // count of 10 fits and 11 is refused. Comparing this way round also avoids a sum that might
    // overflow.
    if (readCount == Number::TooLarge ||
        static_cast<uint64_t>(count) > MaxFrames - parsed.length()) {
      error = lineError(
          lineNumber, "too many frames (a replay holds at most " + std::to_string(MaxFrames) + ")");
      return false;
    }
    if (readMask != Number::Ok || mask > MaxDirectionMask) {
      error = lineError(lineNumber, "direction mask must be 0 to 15");
      return false;
    }
    if (readButtons != Number::Ok || buttons > std::numeric_limits<int32_t>::max()) {
      error = lineError(lineNumber, "buttons must be 0 to 2147483647");
      return false;
    }
    // A count of 0 is accepted and adds nothing.
    parsed.appendRun({static_cast<int>(mask), static_cast<int32_t>(buttons), key},
                     static_cast<uint64_t>(count));
  }
  out = std::move(parsed);
  return true;
}

bool Replay::load(const std::string& path, Replay& out, std::string& error) {
  std::vector<uint8_t> bytes;
  const platform::ReadResult read = platform::readFile(path, bytes, MaxFileBytes);
  if (read != platform::ReadResult::Ok) {
    error = read == platform::ReadResult::CannotOpen
                ? "cannot read replay file " + path
                : "replay " + platform::describeRead(read, path, MaxFileBytes);
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!parse(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

ReplayFrame Replay::frame(uint64_t k) const {
  // Frames count from 1. The upper test also guarantees that the search below finds a run, so its
  // result can be dereferenced.
  if (k == 0 || k > length()) return {};
  // The first run whose end reaches k holds frame k.
  const auto run = std::lower_bound(runs_.begin(), runs_.end(), k,
                                    [](const Run& r, uint64_t frame) { return r.end < frame; });
  // With runs ending at 10 and 15, frame 10 belongs to the first and frame 11 to the second.
  return run->frame;
}

uint64_t Replay::length() const {
  return runs_.empty() ? 0 : runs_.back().end;
}

void Replay::append(ReplayFrame f) {
  appendRun(f, 1);
}

// Keeps two rules: the ends strictly increase, and neighbouring runs differ. Lines of 5 and 3
// equal frames thus become one run ending at 8, and replays with the same frames compare equal
// however they were split.
void Replay::appendRun(ReplayFrame f, uint64_t count) {
  if (count == 0) return;
  if (!runs_.empty() && runs_.back().frame == f) {
    runs_.back().end += count;
  } else {
    runs_.push_back({length() + count, f});
  }
}

std::string Replay::serialize() const {
  std::string text;
  uint64_t start = 0;
  for (const Run& run : runs_) {
    // The count is the distance from the previous end: runs ending at 10 and 15 are written as 10
    // and 5.
    text += std::to_string(run.end - start) + ' ' + std::to_string(run.frame.directionMask) + ' ' +
            std::to_string(run.frame.buttons);
    // The column is left out when no key is held, and parse reads its absence back as Count.
    if (run.frame.key != platform::Key::Count) {
      text += ' ' + std::string(KeyPrefix) + columnName(run.frame.key);
    }
    text += '\n';
    start = run.end;
  }
  return text;
}

bool Replay::save(const std::string& path, platform::FileWriter& writer) const {
  const std::string text = serialize();
  return writer.replaceFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace pelundario
