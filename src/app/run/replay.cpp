#include "app/run/replay.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <limits>
#include <new>
#include <vector>

#include "app/key_names.h"
#include "platform/blank_text.h"

namespace pelundario {

namespace {

constexpr int MaxDirectionMask = 15;  // all four direction bits

using platform::isBlank;
using platform::trim;

// Splits off the next blank-separated field of s.
std::string_view nextField(std::string_view& s) {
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
  if (ec == std::errc::result_out_of_range) return negative ? Number::Negative : Number::TooLarge;
  if (ec != std::errc() || ptr != last) return Number::Garbage;
  return negative && value < 0 ? Number::Negative : Number::Ok;
}

constexpr std::string_view KeyPrefix = "key=";

// The name of a key in the key column: the settings file's name without
// spaces, or F1 or F2.
std::string columnName(platform::Key key) {
  if (key == platform::Key::F1) return "F1";
  if (key == platform::Key::F2) return "F2";
  std::string name(keyName(keyCodeOf(key)));
  std::erase(name, ' ');
  return name;
}

platform::Key columnKey(std::string_view name) {
  if (name == "F1" || name == "f1") return platform::Key::F1;
  if (name == "F2" || name == "f2") return platform::Key::F2;
  return platformKey(keyFromName(name));
}

std::string lineError(size_t line, const std::string& what) {
  return "replay line " + std::to_string(line) + ": " + what;
}

// Unsigned LEB128: seven bits a byte, low bits first, the top bit set on
// every byte but the last. A number never takes more bytes than its decimal
// digits and the blank after them, so packed runs stay smaller than their text.
void putNumber(std::deque<uint8_t>& to, uint64_t value) {
  while (value >= 0x80) {
    to.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  to.push_back(static_cast<uint8_t>(value));
}

uint64_t takeNumber(const std::deque<uint8_t>& from, size_t& at) {
  uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t byte = from[at++];
    value |= static_cast<uint64_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

// What one frame holds, in the order it is packed; the one place to add a
// value a line carries. The mask shares its number with the key column
// (0: no key), which keeps a line without a key at one byte for both.
// A versus replay's frames add the right player's mask and buttons.
void packFrame(std::deque<uint8_t>& to, const ReplayFrame& f, bool versus) {
  const uint64_t key = f.key == platform::Key::Count ? 0 : static_cast<uint64_t>(f.key) + 1;
  putNumber(to, key << 32 | static_cast<uint32_t>(f.directionMask));
  putNumber(to, static_cast<uint32_t>(f.buttons));
  if (!versus) return;
  putNumber(to, static_cast<uint32_t>(f.directionMask2));
  putNumber(to, static_cast<uint32_t>(f.buttons2));
}

ReplayFrame unpackFrame(const std::deque<uint8_t>& from, size_t& at, bool versus) {
  ReplayFrame f;
  const uint64_t maskAndKey = takeNumber(from, at);
  const uint64_t key = maskAndKey >> 32;
  f.key = key == 0 ? platform::Key::Count : static_cast<platform::Key>(key - 1);
  f.directionMask = static_cast<int>(static_cast<uint32_t>(maskAndKey));
  f.buttons = static_cast<int32_t>(static_cast<uint32_t>(takeNumber(from, at)));
  if (!versus) return f;
  f.directionMask2 = static_cast<int>(static_cast<uint32_t>(takeNumber(from, at)));
  f.buttons2 = static_cast<int32_t>(static_cast<uint32_t>(takeNumber(from, at)));
  return f;
}

constexpr std::string_view VersusLine = "versus";
// After "versus": the run goes through the setup screen, where the two
// columns are the keyboard's halves, before its match.
constexpr std::string_view SetupLine = "setup";
// After "versus": the seed its match is dealt from, when it is not the
// loading frame's number.
constexpr std::string_view SeedWord = "seed";

// The values of one input line (not a comment, not empty), or why it has
// none. framesBefore is what the lines before it hold; a versus line has
// two masks and two button values.
bool readInputLine(std::string_view line, size_t lineNumber, uint64_t framesBefore, bool versus,
                   uint64_t& frames, ReplayFrame& frame, std::string& error) {
  const size_t fieldCount = versus ? 5 : 3;
  const std::string shape =
      versus ? "\"COUNT MASK1 BUTTONS1 MASK2 BUTTONS2\"" : "\"COUNT MASK BUTTONS\"";
  const std::string countWord = versus ? "five" : "three";
  std::string_view rest = line;
  std::string_view fields[5];
  for (size_t i = 0; i < fieldCount; ++i) fields[i] = nextField(rest);
  platform::Key key = platform::Key::Count;
  const std::string_view keyField = nextField(rest);
  if (keyField.substr(0, KeyPrefix.size()) == KeyPrefix) {
    key = columnKey(keyField.substr(KeyPrefix.size()));
    if (key == platform::Key::Count) {
      error = lineError(lineNumber, "unknown key \"" + std::string(keyField) + "\"");
      return false;
    }
  } else if (!keyField.empty()) {
    rest = keyField;  // not a key column: reported below
  }
  if (!trim(rest).empty() || fields[fieldCount - 1].empty()) {
    error = lineError(lineNumber, "expected " + countWord + " numbers " + shape);
    return false;
  }
  int64_t values[5] = {};
  Number read[5] = {};
  for (size_t i = 0; i < fieldCount; ++i) {
    read[i] = readNumber(fields[i], values[i]);
    if (read[i] == Number::Garbage) {
      error = lineError(lineNumber, "expected " + countWord + " decimal numbers " + shape);
      return false;
    }
  }
  const int64_t count = values[0];
  if (read[0] == Number::Negative) {
    error = lineError(lineNumber, "negative frame count");
    return false;
  }
  if (read[0] == Number::TooLarge ||
      static_cast<uint64_t>(count) > Replay::MaxFrames - framesBefore) {
    error = lineError(lineNumber, "too many frames (a replay holds at most " +
                                      std::to_string(Replay::MaxFrames) + ")");
    return false;
  }
  for (size_t mask = 1; mask < fieldCount; mask += 2) {
    if (read[mask] != Number::Ok || values[mask] > MaxDirectionMask) {
      error = lineError(lineNumber, "direction mask must be 0 to 15");
      return false;
    }
    if (read[mask + 1] != Number::Ok || values[mask + 1] > std::numeric_limits<int32_t>::max()) {
      error = lineError(lineNumber, "buttons must be 0 to 2147483647");
      return false;
    }
  }
  frames = static_cast<uint64_t>(count);
  frame = {static_cast<int>(values[1]), static_cast<int32_t>(values[2]), key,
           static_cast<int>(values[3]), static_cast<int32_t>(values[4])};
  return true;
}

constexpr std::string_view StartLevelWord = "start_level";

constexpr const char* OutOfMemory = "more runs than there is memory for";

}  // namespace

// Replay text as it arrives, in pieces of any size: each whole line is read
// into runs at once, and only a line cut at the end of a piece waits.
class Replay::Reader {
 public:
  bool take(std::string_view text, std::string& error) {
    while (!text.empty()) {
      const size_t newline = text.find('\n');
      if (newline == std::string_view::npos) {
        partial_.append(text);
        return true;
      }
      bool ok = true;
      if (partial_.empty()) {
        ok = line(text.substr(0, newline), error);
      } else {
        partial_.append(text.substr(0, newline));
        ok = line(partial_, error);
        partial_.clear();
      }
      if (!ok) return false;
      text.remove_prefix(newline + 1);
    }
    return true;
  }

  // The last line, which needs no newline; then the replay read.
  bool finish(Replay& out, std::string& error) {
    if (!partial_.empty() && !line(partial_, error)) return false;
    out = std::move(parsed_);
    return true;
  }

 private:
  bool line(std::string_view text, std::string& error) {
    ++lineNumber_;
    const std::string_view trimmed = trim(text);
    if (trimmed.empty() || trimmed.front() == '#') return true;
    if (trimmed == VersusLine) {
      if (inputSeen_ || parsed_.versus_) {
        error = lineError(lineNumber_, "\"versus\" must come once, before the first input line");
        return false;
      }
      parsed_.versus_ = true;
      return true;
    }
    if (trimmed == SetupLine) {
      if (!parsed_.versus_ || parsed_.length() > 0 || parsed_.throughSetup_ || seedSeen_) {
        error =
            lineError(lineNumber_, "\"setup\" must follow \"versus\", before the first input line");
        return false;
      }
      parsed_.throughSetup_ = true;
      return true;
    }
    if (trimmed.substr(0, StartLevelWord.size()) == StartLevelWord) return header(trimmed, error);
    if (nextWord(trimmed) == SeedWord) return seedLine(trimmed, error);
    uint64_t frames = 0;
    ReplayFrame frame;
    if (!readInputLine(trimmed, lineNumber_, parsed_.length(), parsed_.versus_, frames, frame,
                       error)) {
      return false;
    }
    parsed_.appendRun(frame, frames);
    inputSeen_ = true;
    return true;
  }

  // "start_level N", once, before the first input line.
  bool header(std::string_view text, std::string& error) {
    std::string_view rest = text.substr(StartLevelWord.size());
    const std::string_view field = nextField(rest);
    int64_t level = 0;
    if (inputSeen_ || levelSeen_) {
      error = lineError(lineNumber_, "start_level must come once, before the first input line");
      return false;
    }
    if (readNumber(field, level) != Number::Ok || level < 1 || level > MaxStartLevel ||
        !trim(rest).empty()) {
      error = lineError(lineNumber_, "start_level must be 1 to " + std::to_string(MaxStartLevel));
      return false;
    }
    parsed_.startLevel_ = static_cast<int>(level);
    levelSeen_ = true;
    return true;
  }

  static std::string_view nextWord(std::string_view text) { return nextField(text); }

  // "seed N", once, after "versus" in a replay that skips the setup screen,
  // before the first input line.
  bool seedLine(std::string_view text, std::string& error) {
    std::string_view rest = text.substr(SeedWord.size());
    const std::string_view field = nextField(rest);
    if (!parsed_.versus_ || parsed_.throughSetup_ || inputSeen_ || seedSeen_) {
      error = lineError(lineNumber_,
                        "\"seed\" must come once, after \"versus\" without \"setup\", before the "
                        "first input line");
      return false;
    }
    int64_t seed = 0;
    if (readNumber(field, seed) != Number::Ok || seed < 1 || seed > int64_t{UINT32_MAX} ||
        !trim(rest).empty()) {
      error = lineError(lineNumber_, "seed must be 1 to " + std::to_string(UINT32_MAX));
      return false;
    }
    parsed_.seed_ = static_cast<uint32_t>(seed);
    seedSeen_ = true;
    return true;
  }

  bool inputSeen_ = false;
  bool levelSeen_ = false;
  bool seedSeen_ = false;
  Replay parsed_;
  std::string partial_;
  size_t lineNumber_ = 0;
};

bool Replay::parse(std::string_view text, Replay& out, std::string& error) {
  try {
    Reader reader;
    return reader.take(text, error) && reader.finish(out, error);
  } catch (const std::bad_alloc&) {
    error = OutOfMemory;
    return false;
  }
}

bool Replay::load(const std::string& path, Replay& out, std::string& error) {
  platform::ReadResult read = platform::ReadResult::Ok;
  bool parsed = false;
  try {
    Reader reader;
    bool lineOk = true;
    read = platform::readFileInPieces(path, MaxFileBytes, [&](const uint8_t* data, size_t size) {
      lineOk = reader.take(std::string_view(reinterpret_cast<const char*>(data), size), error);
      return lineOk;
    });
    parsed = read == platform::ReadResult::Ok && lineOk && reader.finish(out, error);
  } catch (const std::bad_alloc&) {
    error = "replay " + path + ": " + OutOfMemory + "; not read";
    return false;
  }
  if (read != platform::ReadResult::Ok) {
    error = read == platform::ReadResult::CannotOpen
                ? "cannot read replay file " + path
                : "replay " + platform::describeRead(read, path, MaxFileBytes);
    return false;
  }
  if (!parsed) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

ReplayFrame Replay::frame(uint64_t k) const {
  if (k == 0 || k > length()) return {};
  if (k > packedFrames_) return open_;
  // The last mark at or before frame k, then its runs up to the one that holds k.
  const auto mark =
      std::upper_bound(marks_.begin(), marks_.end(), k,
                       [](uint64_t frame, const Mark& m) { return frame <= m.framesBefore; }) -
      1;
  size_t at = mark->offset;
  uint64_t end = mark->framesBefore;
  for (;;) {
    end += takeNumber(packed_, at);
    const ReplayFrame f = unpackFrame(packed_, at, versus_);
    if (end >= k) return f;
  }
}

uint64_t Replay::length() const {
  return packedFrames_ + openCount_;
}

void Replay::append(ReplayFrame f) {
  appendRun(f, 1);
}

void Replay::appendRun(ReplayFrame f, uint64_t count) {
  if (count == 0) return;
  if (openCount_ > 0 && open_ == f) {
    openCount_ += count;
    return;
  }
  if (openCount_ > 0) {
    if (packedRuns_ % RunsPerMark == 0) marks_.push_back({packedFrames_, packed_.size()});
    putNumber(packed_, openCount_);
    packFrame(packed_, open_, versus_);
    ++packedRuns_;
    packedFrames_ += openCount_;
  }
  open_ = f;
  openCount_ = count;
}

template <typename Visit>
void Replay::forEachRun(Visit visit) const {
  size_t at = 0;
  for (size_t i = 0; i < packedRuns_; ++i) {
    const uint64_t count = takeNumber(packed_, at);
    visit(count, unpackFrame(packed_, at, versus_));
  }
  if (openCount_ > 0) visit(openCount_, open_);
}

std::string Replay::serialize() const {
  std::string text;
  if (versus_) text += std::string(VersusLine) + '\n';
  if (versus_ && throughSetup_) text += std::string(SetupLine) + '\n';
  // The loading frame's seed needs no line: such a recording reads as every
  // versus replay before.
  if (versus_ && seed_ != VersusRunSeed) text += std::string(SeedWord) + ' ' + std::to_string(seed_) + '\n';
  // Level 1 needs no line: a recording of it reads as every replay before.
  if (startLevel_ != 1)
    text += std::string(StartLevelWord) + ' ' + std::to_string(startLevel_) + '\n';
  forEachRun([&](uint64_t count, const ReplayFrame& f) {
    text += std::to_string(count) + ' ' + std::to_string(f.directionMask) + ' ' +
            std::to_string(f.buttons);
    if (versus_) {
      text += ' ' + std::to_string(f.directionMask2) + ' ' + std::to_string(f.buttons2);
    }
    if (f.key != platform::Key::Count) text += ' ' + std::string(KeyPrefix) + columnName(f.key);
    text += '\n';
  });
  return text;
}

bool Replay::save(const std::string& path, platform::FileWriter& writer) const {
  const std::string text = serialize();
  return writer.replaceFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace pelundario
