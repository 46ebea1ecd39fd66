// The five best results of each game mode, their file ranking.dat and the
// ranking screen. One instance, owned by the application.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "gfx/screen.h"
#include "platform/platform.h"
#include "ranking/ranking_names.h"

namespace pelundario {

constexpr int RankingListSize = 5;   // results shown per mode
constexpr int RankingModeCount = 3;  // Endless, TwoMinutes, ScoreAttack

// One mode's results: entries best first, and the spare sixth slot where a
// new result is sorted in from and where the one that drops out ends up.
struct RankingList {
  std::array<int32_t, RankingListSize> entries{};
  int32_t spare = 0;
};

// How a failed save is told: the modal "death" box during play, one line on
// stderr while the game shuts down (nobody may be there to click it).
enum class SaveFailureNotice : uint8_t { MessageBox, Stderr };

class RankingTable {
 public:
  // path "" keeps the table in memory: nothing is read, locked or written.
  RankingTable(Screen& screen, platform::FileWriter& writer, platform::MessageBox& messageBox,
               std::string path = "ranking.dat");

  // Fills the table from the file, or with the defaults when the file is
  // missing, unreadable, short or fails its check word. A file longer than
  // 64 bytes, or one whose check word matches but whose results cannot be
  // (negative scores, Score Attack times outside 1 s .. a day, lists out of
  // order), is kept as "<path>.bad" (".bad.2" and on when that is taken)
  // and named on stderr. Also clears away temporaries of saves that a kill
  // cut short.
  void loadRanking();
  // Sorts value into the list of mode; when that changes the list, saves at
  // once so that no result is lost to a crash. note is kept with it in the
  // names file. True when the result entered the list.
  bool insertResult(GameMode mode, int32_t value, const ResultNote& note = {});
  // Under the file's lock: re-reads the file, sorts this run's unsaved
  // results into what another copy of the game may have saved meanwhile,
  // and writes that atomically; then the names file beside it, merged the
  // same way under the same lock. On failure (a lock another process keeps
  // past a few seconds included) tells the player as notice says, once the
  // lock is let go, and keeps the results for the next save.
  void saveRanking(SaveFailureNotice notice = SaveFailureNotice::MessageBox);
  // Draws the table into the back buffer (the caller clears it first).
  void drawRankingTable();

  const std::array<int32_t, 5>& entries(GameMode mode) const;
  // False for a table kept in memory only (path "").
  bool keepsResults() const { return !path_.empty(); }
  int32_t spare(GameMode mode) const;
  // Who made the entry at place (0..4) of mode; none when the names file
  // has no line for it.
  const std::optional<ResultNote>& note(GameMode mode, int place) const;

 private:
  // Copies a damaged file's bytes to the first free ranking.dat.bad name
  // and says so on stderr, starting with why.
  void keepAsBad(const std::vector<uint8_t>& bytes, const std::string& why);
  // The locked part of a save; failure says what went wrong, if anything.
  void mergeFileAndWrite(std::string& failure);

  Screen& screen_;
  platform::FileWriter& writer_;
  platform::MessageBox& messageBox_;
  std::string path_;
  struct Result {
    GameMode mode;
    int32_t value;
  };
  using Notes =
      std::array<std::array<std::optional<ResultNote>, RankingListSize>, RankingModeCount>;
  // The lines of the names file; none when it is missing or damaged.
  std::vector<NamedResult> readNames() const;
  // Matches each entry with the first unused line of pool of its mode and
  // value, in place order, so equal results keep their order.
  void assignNotes(const std::vector<NamedResult>& pool);
  // The entries that have a note, mode by mode, best first.
  std::vector<NamedResult> namedResults() const;
  // Writes the lines of namedResults(); under the ranking's lock.
  void saveNames();
  // All zero until loaded.
  std::array<RankingList, RankingModeCount> lists_{};
  // Results that entered the table since the last successful save, oldest
  // first: what this copy adds to the file.
  std::vector<Result> unsaved_;
  std::string namesPath_;
  Notes notes_{};
};

}  // namespace pelundario
