// The song files, read whole while loading and kept until shutdown: the
// three game songs, the title song and the versus song.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_state.h"

namespace pelundario {

enum SongIndex : int {
  MainSong = 0,
  TwoMinutesSong = 1,
  ScoreAttackSong = 2,
  TitleSong = 3,
  VersusSong = 4,
};
constexpr int SongCount = 5;

class SongTexts {
 public:
  // Reads each file whole from bgm/ in dataFolder ("": the working folder);
  // a file that cannot be read or is empty leaves its song absent, so that
  // its screen is silent.
  void loadSongs(const std::string& dataFolder = {});
  void freeSongs();

  bool present(int index) const;
  // nullptr when absent.
  const uint8_t* data(int index) const;
  size_t length(int index) const;

  // The song of a game: the two timed modes have their own, the endless
  // game plays the main song.
  static int songForMode(GameMode mode);

 private:
  std::array<std::vector<uint8_t>, SongCount> texts_{};
};

}  // namespace pelundario
