// The rules that change the game's variables as play goes on: the per-mode
// clock and how timed games end, the level steps of the endless game, and
// the score of each eaten piece with the stomach that slows the fall when
// full. The variables themselves, and the mode, live in the Match; this is
// a view on them, made where it is used.
#pragma once

#include "core/game_state.h"
#include "game/match.h"
#include "music/sound_requests.h"

namespace pelundario {

class GameRules {
 public:
  GameRules(SoundRequests& sound, Match& match);

  // One play frame of the game clock; ticks once every 60 frames. True when
  // this tick ends a timed game (the clock ran out, or the target was met).
  bool tickClock();
  // The rule for one piece that vanishes: score, eat count, stomach.
  void eatPiece();
  // An endless game that starts at level (2 .. 6) stands as one at level 1
  // does after the first level - 1 steps: their kinds, multipliers and fall
  // speed factors, and the clock where the last of them stands. Silent: the
  // step's sound marks a step taken in play. Level 1 and the timed modes
  // are left as they start.
  void startAtLevel(int level);
  // The levels an endless game has: level 1 and one per step.
  static int levelCount();
  GameMode mode() const { return match_.vars().mode; }

 private:
  void applyLevelStep();

  SoundRequests& sound_;
  Match& match_;
};

}  // namespace pelundario
