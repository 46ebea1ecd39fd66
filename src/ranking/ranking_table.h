// The five best results of each game mode, their file ranking.dat and the
// ranking screen. One instance, owned by the application.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "gfx/screen.h"
#include "platform/platform.h"

namespace pelundario {

constexpr int RankingListSize = 5;   // results shown per mode
constexpr int RankingModeCount = 3;  // Endless, TwoMinutes, ScoreAttack

// One mode's results: entries best first, and the spare sixth slot where a
// new result is sorted in from and where the one that drops out ends up.
struct RankingList {
  std::array<int32_t, RankingListSize> entries{};
  int32_t spare = 0;
};

class RankingTable {
 public:
  RankingTable(Screen& screen, platform::FileWriter& writer, platform::MessageBox& messageBox,
               std::string path = "ranking.dat");

  // Fills the table from the file, or with the defaults when the file is
  // missing, unreadable, short or fails its check word.
  void loadRanking();
  // Sorts value into the list of mode; when that changes the list, saves at
  // once so that no result is lost to a crash.
  void insertResult(GameMode mode, int32_t value);
  // Writes the file atomically; on failure shows "death" and changes nothing.
  void saveRanking();
  // Draws the table into the back buffer (the caller clears it first).
  void drawRankingTable();

  const std::array<int32_t, 5>& entries(GameMode mode) const;
  int32_t spare(GameMode mode) const;

 private:
  Screen& screen_;
  platform::FileWriter& writer_;
  platform::MessageBox& messageBox_;
  std::string path_;
  // All zero until loaded.
  std::array<RankingList, RankingModeCount> lists_{};
};

}  // namespace pelundario
