// The headless arena: many games of the computer player, each on its own
// deal drawn from one seed, counted as wins, losses and draws. With no
// second player, level A plays an endless board alone and wins a game when
// the board lasts ten minutes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ai/computer_player.h"
#include "game/versus_match.h"

namespace pelundario::ai {

constexpr int NoPlayer = 0;  // the B side of `--arena A none`

struct ArenaSetup {
  int levelA = 5;
  int levelB = NoPlayer;
  int matches = 1;
  uint32_t seed = 1;
};

struct ArenaGame {
  bool aWon = false;
  bool bWon = false;
  int seconds = 0;  // clock seconds the game lasted
  int scoreA = 0;
  int scoreB = 0;
};

struct ArenaTally {
  int aWins = 0;
  int bWins = 0;
  int draws = 0;
  std::vector<ArenaGame> games;
  // The middle score of A's games (the lower middle of an even count).
  int medianScoreA() const;
  // The line the arena ends with.
  std::string lastLine() const;
};

// How long a board alone must last to win.
constexpr int SurvivalSeconds = 600;  // s

// One endless board alone, on the deal drawn as the game'th of seed.
ArenaGame playAlone(int level, uint32_t seed, int game);
// One versus match, best of three, level A on the left; seconds are those of
// the last round.
ArenaGame playMatch(int levelA, int levelB, uint32_t seed, int game);

// A match still going after this much play is counted a draw.
constexpr int MatchFrameLimit = 60 * 60 * 60;  // frames

// Runs the arena, telling report one line per game as it ends.
ArenaTally runArena(const ArenaSetup& setup, const std::function<void(const std::string&)>& report);

// The piece generator's state for the game'th deal of seed.
uint32_t dealState(uint32_t seed, int game);

}  // namespace pelundario::ai
