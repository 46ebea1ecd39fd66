#include "ranking/ranking_table.h"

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

}  // namespace

RankingTable::RankingTable(Screen& screen, platform::FileWriter& writer,
                           platform::MessageBox& messageBox, std::string path)
    : screen_(screen), writer_(writer), messageBox_(messageBox), path_(std::move(path)) {}

void RankingTable::loadRanking() {
  for (int m = 0; m < ModeCount; ++m) lists_[m].spare = DefaultEntry[m];

  std::vector<uint8_t> bytes;
  RankingValues values{};
  if (platform::readFile(path_, bytes) && decodeRankingFile(bytes, values)) {
    for (int m = 0; m < ModeCount; ++m) {
      for (int i = 0; i < ListSize; ++i) lists_[m].entries[i] = values[m * ListSize + i];
    }
    return;
  }
  for (int m = 0; m < ModeCount; ++m) lists_[m].entries.fill(DefaultEntry[m]);
}

void RankingTable::insertResult(GameMode mode, int32_t value) {
  if (!validMode(mode)) return;
  RankingList& list = lists_[indexOf(mode)];
  const std::array<int32_t, ListSize> before = list.entries;

  // Slots 0..4 are the entries, slot 5 the spare. Only a strictly better
  // later slot moves up, so an equal older result stays above the newer one.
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

  if (list.entries != before) saveRanking();
}

void RankingTable::saveRanking() {
  RankingValues values{};
  for (int m = 0; m < ModeCount; ++m) {
    for (int i = 0; i < ListSize; ++i) values[m * ListSize + i] = lists_[m].entries[i];
  }
  if (!writeRankingFile(path_, encodeRankingFile(values), writer_)) messageBox_.show("death");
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
