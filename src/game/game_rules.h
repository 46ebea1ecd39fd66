// The rules that change the game's variables as play goes on: the per-mode
// clock and how timed games end, the level steps of the endless game, and
// the score of each eaten piece with the stomach that slows the fall when
// full. The variables themselves live in the Match.
#pragma once

#include "core/game_state.h"
#include "game/match.h"
#include "music/sound_requests.h"

namespace pelundario {

class GameRules {
 public:
  GameRules(GameFlow& flow, SoundRequests& sound, Match& match);

  // One play frame of the game clock; ticks once every 60 frames.
  void tickClock();
  // The rule for one piece that vanishes: score, eat count, stomach.
  void eatPiece();
  // An endless game that starts at level (2 .. 6) stands as one at level 1
  // does after the first level - 1 steps: their kinds, multipliers and fall
  // speed factors, and the clock where the last of them stands. Silent: the
  // step's sound marks a step taken in play. Level 1 and the timed modes
  // are left as they start.
  void startAtLevel(int level);
  // The number of level steps an endless game has.
  static int levelCount();
  // The mode being played, from the title menu row.
  GameMode mode() const { return flow_.mode(); }

 private:
  void applyLevelStep();

  GameFlow& flow_;
  SoundRequests& sound_;
  Match& match_;
};

}  // namespace pelundario
