#include "ranking/ranking_table.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "ranking/ranking_file.h"

namespace pelundario {

namespace {

constexpr int ListSize = RankingListSize;
constexpr int ModeCount = RankingModeCount;

// Default entry per mode: no score yet, and 24 hours (in seconds) as the
// time that every real ScoreAttack result beats.
constexpr std::array<int32_t, ModeCount> DefaultEntry = {0, 0, 86400};

// Ranking screen layout, back-buffer pixels.
constexpr int TitleX = 224;
constexpr int TitleY = 48;
constexpr int LabelsX = 128;
constexpr int LabelsY = 96;
constexpr int RankNumberX = 64;
constexpr std::array<int, ModeCount> ColumnX = {144, 288, 432};
constexpr int FirstRowY = 144;
constexpr int RowStep = 32;

int indexOf(GameMode mode) {
  return static_cast<int>(mode);
}

bool validMode(GameMode mode) {
  return indexOf(mode) >= 0 && indexOf(mode) < ModeCount;
}

// ScoreAttack counts seconds, so there the smaller value is the better one.
bool better(GameMode mode, int32_t a, int32_t b) {
  return mode == GameMode::ScoreAttack ? a < b : a > b;
}

// s: the untimed default is also the longest time a result can take.
constexpr int32_t LongestTime = DefaultEntry[static_cast<int>(GameMode::ScoreAttack)];

// s: no game reaches 5000 points before its clock's first tick, so a time
// of 0 is no result (a file of zeros would pass its check word with it).
constexpr int32_t ShortestTime = 1;

// Whether a value can be a result of mode at all.
bool possible(GameMode mode, int32_t value) {
  return mode == GameMode::ScoreAttack ? value >= ShortestTime && value <= LongestTime
                                       : value >= 0;
}

// A file the game could have written: possible values, best first.
bool plausible(const RankingValues& values) {
  for (int m = 0; m < ModeCount; ++m) {
    const GameMode mode = static_cast<GameMode>(m);
    for (int i = 0; i < ListSize; ++i) {
      const int32_t value = values[m * ListSize + i];
      if (!possible(mode, value)) return false;
      if (i > 0 && better(mode, value, values[m * ListSize + i - 1])) return false;
    }
  }
  return true;
}

// Slots 0..4 are the entries, slot 5 the spare. Only a strictly better
// later slot moves up, so an equal older result stays above the newer one.
void sortIn(RankingList& list, GameMode mode, int32_t value) {
  auto slot = [&list](int i) -> int32_t& { return i < ListSize ? list.entries[i] : list.spare; };
  list.spare = value;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i < ListSize; ++i) {
      if (better(mode, slot(i + 1), slot(i))) {
        std::swap(slot(i), slot(i + 1));
        swapped = true;
      }
    }
  }
}

using RankingLists = std::array<RankingList, RankingModeCount>;

// The file's values are the lists' entries mode by mode, best first.
void takeEntries(RankingLists& lists, const RankingValues& values) {
  for (int m = 0; m < ModeCount; ++m) {
    for (int i = 0; i < ListSize; ++i) lists[m].entries[i] = values[m * ListSize + i];
  }
}

RankingValues valuesOf(const RankingLists& lists) {
  RankingValues values{};
  for (int m = 0; m < ModeCount; ++m) {
    for (int i = 0; i < ListSize; ++i) values[m * ListSize + i] = lists[m].entries[i];
  }
  return values;
}

constexpr uint32_t ClosingLockWaitMs = 1000;  // ms
// Of a ranking.dat too long to be one, at most this much is kept as .bad.
constexpr size_t MaxKeptBytes = 64 * 1024;  // bytes
// ranking.dat.bad, ranking.dat.bad.2 ... ranking.dat.bad.99
constexpr int MaxBadCopies = 99;

void report(const std::string& line) {
  std::fprintf(stderr, "pelundario: %s\n", line.c_str());
}

}  // namespace

RankingTable::RankingTable(Screen& screen, platform::FileWriter& writer,
                           platform::MessageBox& messageBox, std::string path)
    : screen_(screen),
      writer_(writer),
      messageBox_(messageBox),
      path_(std::move(path)),
      namesPath_(path_.empty() ? std::string() : namesPathFor(path_)) {}

void RankingTable::loadRanking() {
  for (int m = 0; m < ModeCount; ++m) lists_[m].spare = DefaultEntry[m];
  if (path_.empty()) {
    for (int m = 0; m < ModeCount; ++m) lists_[m].entries.fill(DefaultEntry[m]);
    return;
  }
  {
    // Under the lock, so that no temporary of a save still running goes;
    // while another process keeps it, the clearing waits for another start.
    const platform::FileLock lock(path_, 0);
    if (lock.locked()) {
      platform::removeStaleTemporaries(path_);
      platform::removeStaleTemporaries(namesPath_);
    }
  }
  const std::vector<NamedResult> names = readNames();

  // Read past the 64 bytes so that a longer file shows as one; of a file far
  // too long to be ours, what is kept as .bad is its start.
  std::vector<uint8_t> bytes;
  const platform::ReadResult read =
      platform::readFile(path_, bytes, MaxKeptBytes, platform::Overlong::KeepPrefix);
  RankingValues values{};
  if (read == platform::ReadResult::Ok && bytes.size() > RankingFileSize) {
    // The game never writes more; what it is, is for its owner to look at.
    keepAsBad(bytes, path_ + " is longer than " + std::to_string(RankingFileSize) + " bytes");
  } else if (read == platform::ReadResult::Ok && decodeRankingFile(bytes, values)) {
    if (plausible(values)) {
      takeEntries(lists_, values);
      assignNotes(names);
      return;
    }
    // Signed but impossible: someone made it by hand or a tool went wrong.
    // Keep it for them rather than let the next save overwrite it unseen.
    keepAsBad(bytes, path_ + " holds impossible results");
  } else if (read != platform::ReadResult::Ok && read != platform::ReadResult::CannotOpen) {
    report(platform::describeRead(read, path_, RankingFileSize) + "; starting a fresh table");
  }
  for (int m = 0; m < ModeCount; ++m) lists_[m].entries.fill(DefaultEntry[m]);
  assignNotes(names);
}

void RankingTable::keepAsBad(const std::vector<uint8_t>& bytes, const std::string& why) {
  // An earlier damaged table keeps its copy: each one gets the next number.
  std::string badPath;
  for (int copy = 1; copy <= MaxBadCopies && badPath.empty(); ++copy) {
    const std::string name = path_ + ".bad" + (copy == 1 ? "" : "." + std::to_string(copy));
    if (!platform::pathExists(name)) badPath = name;
  }
  const bool kept = !badPath.empty() && writer_.replaceFile(badPath, bytes.data(), bytes.size());
  report(why + "; " + (kept ? "kept it as " + badPath + " and started" : "starting") +
         " a fresh table");
}

bool RankingTable::insertResult(GameMode mode, int32_t value, const ResultNote& note) {
  if (!validMode(mode)) return false;
  RankingList& list = lists_[indexOf(mode)];
  if (!possible(mode, value)) {
    // Never enters: a table holding it would read back as damaged.
    list.spare = value;
    return false;
  }
  const std::array<int32_t, ListSize> before = list.entries;
  std::vector<NamedResult> pool = namedResults();
  sortIn(list, mode, value);
  if (list.entries == before) {
    return false;
  }
  unsaved_.push_back({mode, value});
  // Below the equal older results, as its value is.
  pool.push_back({mode, value, note});
  assignNotes(pool);
  saveRanking();
  return true;
}

void RankingTable::saveRanking(SaveFailureNotice notice) {
  if (path_.empty()) {
    unsaved_.clear();
    return;
  }
  // Another copy of the game in this folder may have saved since we read
  // the file: its results stay, ours go in by the same rule, each once.
  // Without a lock file at all the save goes ahead unlocked; a lock that
  // another process keeps counts as a save that failed, so this run's
  // results wait for the next one.
  std::string failure;
  {
    // On the way out a shorter wait: a quit should end the game at once.
    const platform::FileLock lock(path_, notice == SaveFailureNotice::Stderr
                                             ? ClosingLockWaitMs
                                             : platform::FileLock::DefaultWaitMs);
    if (lock.state() == platform::LockState::Busy ||
        lock.state() == platform::LockState::Interrupted) {
      failure = path_ + ".lock is held by another process";
    } else {
      mergeFileAndWrite(failure);
    }
  }
  if (failure.empty()) return;
  // The lock is let go first: a box waiting for a click must not hold up
  // another copy of the game.
  if (notice == SaveFailureNotice::MessageBox) {
    messageBox_.show("death");
  } else {
    report("death: " + failure + "; the results of this run are lost");
  }
}

void RankingTable::mergeFileAndWrite(std::string& failure) {
  // The names another copy wrote come first: their results stand above
  // our equal ones. Ours follow, each line once.
  std::vector<NamedResult> names = readNames();
  for (const NamedResult& mine : namedResults()) {
    if (std::find(names.begin(), names.end(), mine) == names.end()) names.push_back(mine);
  }
  std::vector<uint8_t> bytes;
  RankingValues onDisk{};
  if (platform::readFile(path_, bytes, RankingFileSize, platform::Overlong::KeepPrefix) ==
          platform::ReadResult::Ok &&
      decodeRankingFile(bytes, onDisk) && plausible(onDisk)) {
    RankingLists merged = lists_;  // keeps our spares
    takeEntries(merged, onDisk);
    for (const Result& result : unsaved_)
      sortIn(merged[indexOf(result.mode)], result.mode, result.value);
    lists_ = merged;
  }
  assignNotes(names);

  if (writeRankingFile(path_, encodeRankingFile(valuesOf(lists_)), writer_)) {
    unsaved_.clear();
    saveNames();
  } else {
    failure = "cannot write " + path_;
  }
}

std::vector<NamedResult> RankingTable::readNames() const {
  std::vector<uint8_t> bytes;
  const platform::ReadResult read = platform::readFile(namesPath_, bytes, MaxNamesFileBytes);
  if (read == platform::ReadResult::Ok) {
    return parseNamesFile(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  if (read != platform::ReadResult::CannotOpen) {
    report(platform::describeRead(read, namesPath_, MaxNamesFileBytes) + "; showing no names");
  }
  return {};
}

void RankingTable::assignNotes(const std::vector<NamedResult>& pool) {
  std::vector<bool> used(pool.size(), false);
  for (int m = 0; m < ModeCount; ++m) {
    for (int i = 0; i < ListSize; ++i) {
      notes_[m][i].reset();
      for (size_t p = 0; p < pool.size(); ++p) {
        if (used[p] || indexOf(pool[p].mode) != m || pool[p].value != lists_[m].entries[i])
          continue;
        used[p] = true;
        notes_[m][i] = pool[p].note;
        break;
      }
    }
  }
}

std::vector<NamedResult> RankingTable::namedResults() const {
  std::vector<NamedResult> results;
  for (int m = 0; m < ModeCount; ++m) {
    for (int i = 0; i < ListSize; ++i) {
      if (notes_[m][i])
        results.push_back({static_cast<GameMode>(m), lists_[m].entries[i], *notes_[m][i]});
    }
  }
  return results;
}

void RankingTable::saveNames() {
  // Only the lines of results in the table: the file never grows.
  const std::string text = renderNamesFile(namedResults());
  if (!writer_.replaceFile(namesPath_, reinterpret_cast<const uint8_t*>(text.data()),
                           text.size())) {
    report("cannot write " + namesPath_ + "; the names of the results are not kept");
  }
}

const std::optional<ResultNote>& RankingTable::note(GameMode mode, int place) const {
  static const std::optional<ResultNote> none;
  if (!validMode(mode) || place < 0 || place >= ListSize) return none;
  return notes_[indexOf(mode)][place];
}

void RankingTable::drawRankingTable() {
  screen_.drawText(FontSlot, TitleX, TitleY, "* RANKING *");
  screen_.drawText(FontSlot, LabelsX, LabelsY, "ENDLESS  120sec   5000pts");
  char number[16];
  for (int row = 0; row < ListSize; ++row) {
    const int y = FirstRowY + row * RowStep;
    std::snprintf(number, sizeof number, "%d", row + 1);
    screen_.drawText(FontSlot, RankNumberX, y, number);
    for (int m = 0; m < ModeCount; ++m) {
      std::snprintf(number, sizeof number, "%d", static_cast<int>(lists_[m].entries[row]));
      screen_.drawText(FontSlot, ColumnX[m], y, number);
    }
  }
}

const std::array<int32_t, 5>& RankingTable::entries(GameMode mode) const {
  return lists_[validMode(mode) ? indexOf(mode) : 0].entries;
}

int32_t RankingTable::spare(GameMode mode) const {
  return lists_[validMode(mode) ? indexOf(mode) : 0].spare;
}

}  // namespace pelundario
