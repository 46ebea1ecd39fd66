// The song files, read whole while loading and kept until shutdown: the
// three game songs, the title song, the versus song, and the parts the
// endless game moves on to at its level steps.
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
  EndlessSecondPart = 5,
  EndlessThirdPart = 6,
};
constexpr int SongCount = 7;
// The endless game starts with the main song and moves on to the next of
// these at each level step, round again after the last.
constexpr std::array<int, 3> EndlessParts = {MainSong, EndlessSecondPart, EndlessThirdPart};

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
  // Samples of one 4/4 bar at the tempo the song's "# Tempo: N bpm" header
  // line gives; 0 when it gives none.
  double barSamples(int index) const;
  // The bars before the loop point and in one pass of the loop, as the
  // song's "# Form (bars): intro 4 |: verse 16, chorus 16 :|" header line
  // tells them; false when it tells no loop.
  bool formBars(int index, int& intro, int& loop) const;

  // The song of a game: the two timed modes have their own, the endless
  // game plays the main song.
  static int songForMode(GameMode mode);

 private:
  std::array<std::vector<uint8_t>, SongCount> texts_{};
};

}  // namespace pelundario
