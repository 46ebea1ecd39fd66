// The two-cell piece the player steers (a pivot and a satellite that turns
// around it), the preview of the next pair, and the PairPhase machine that
// runs a game's cycle one step per play frame: wait, spawn, control, lock,
// settle, look for lines, let them vanish, settle again, counting the chain.
// The pair's variables live in the Match; this is a view on a match, its
// field and its generator, made where it is used.
#pragma once

#include "core/frame_input.h"
#include "game/cell_code.h"
#include "game/game_rules.h"
#include "game/match.h"
#include "game/piece_generator.h"
#include "game/playfield.h"
#include "music/sound_requests.h"

namespace pelundario {

// A turn or kick is silent while this channel plays, though its own effects
// sound on channel 7; kept on purpose.
constexpr int TurnGuardChannel = 2;

constexpr int SpawnColumn = 3;
constexpr int SpawnRow = 1;

// What one step of the phase machine's line check found.
struct LineCheck {
  int eaten = 0;            // pieces eaten by lines found this frame
  int chainStep = 0;        // 1 for the first lines after a lock, 2 for the next ...
  bool chainEnded = false;  // a check found no lines: the lock's chain is over
};

class FallingPair {
 public:
  FallingPair(SoundRequests& sound, Match& match, Playfield& field, PieceGenerator& generator);

  // The preview becomes the pair and a new preview is dealt (pivot first).
  void advancePairQueue();
  // One frame of the phase machine.
  LineCheck stepPairPhase();
  void movePair(const FrameInput& input);
  void rotatePair(const FrameInput& input);
  void fallPair(const FrameInput& input);
  // Empties the field and gives the game variables the mode's starting values.
  void resetGame(GameMode mode, int startLevel = 1);
  // True, with the pair halted, when the spawn cell (3, 1) is taken.
  bool checkTopOut();

  int satelliteColumn() const { return match_.vars().satelliteColumn(); }
  int satelliteRow() const { return match_.vars().satelliteRow(); }

 private:
  void spawnPair();
  LineCheck checkForLines();
  void lockPair();

  SoundRequests& sound_;
  GameRules rules_;
  Match& match_;
  Playfield& field_;
  PieceGenerator& generator_;
};

}  // namespace pelundario
