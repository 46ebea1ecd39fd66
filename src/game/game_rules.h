// The variables of one game and the rules that change them: the per-mode
// clock and how timed games end, the level steps of the endless game, the
// score of each eaten piece and the stomach that slows the fall when full.
#pragma once

#include <cstdint>

#include "app/game_state.h"
#include "music/sound_requests.h"

namespace pelundario {

class GameRules {
 public:
  GameRules(GameFlow& flow, SoundRequests& sound);

  // A game starts with no points.
  void resetScore();
  // One play frame of the game clock; ticks once every 60 frames.
  void tickClock();
  // The rule for one piece that vanishes: score, eat count, stomach.
  void eatPiece();
  // The mode being played, from the title menu row.
  GameMode mode() const;

  int32_t score = 0;
  int32_t eatCount = 0;
  int32_t clockSeconds = 0;   // s
  int32_t frameInSecond = 0;  // frames since the last tick, 0..59
  int32_t kindCount = 4;
  int32_t scoreMultiplier = 1;
  double fallSpeed = 1.0;    // 1/120 row per free frame
  double speedStep = 0.102;  // added once per pair
  double speedCap = 25.0;    // applied only when speedStep is added
  int32_t stomachThreshold = 50;
  int32_t stomachIncrement = 50;
  int32_t stomachFill = 0;
  int32_t chainCount = 1;  // line-clearing step of the current chain

 private:
  void applyLevelStep();

  GameFlow& flow_;
  SoundRequests& sound_;
};

}  // namespace pelundario
