// The two-cell piece the player steers (a pivot and a satellite that turns
// around it), the preview of the next pair, and the PairPhase machine that
// runs a game's cycle one step per play frame: wait, spawn, control, lock,
// settle, look for lines, let them vanish, settle again, counting the chain.
// The pair's variables live in the Match.
#pragma once

#include "core/frame_input.h"
#include "game/cell_code.h"
#include "game/game_rules.h"
#include "game/match.h"
#include "game/piece_generator.h"
#include "game/playfield.h"
#include "gfx/screen.h"
#include "music/sound_requests.h"

namespace pelundario {

class FallingPair {
 public:
  FallingPair(Screen& screen, SoundRequests& sound, GameRules& rules, Match& match,
              Playfield& field, PieceGenerator& generator);

  // The preview becomes the pair and a new preview is dealt (pivot first).
  void advancePairQueue();
  // One frame of the phase machine; draws the pair while in Control, with
  // cell (0, 0) at (boardLeft, boardTop).
  void stepPairPhase(int boardLeft, int boardTop);
  void movePair(const FrameInput& input);
  void rotatePair(const FrameInput& input);
  void fallPair(const FrameInput& input);
  // Empties the field and gives the game variables their starting values.
  void resetGame(int startLevel = 1);
  // True, with the pair halted, when the spawn cell (3, 1) is taken.
  bool checkTopOut();

  int satelliteColumn() const { return match_.vars().satelliteColumn(); }
  int satelliteRow() const { return match_.vars().satelliteRow(); }

 private:
  void spawnPair();
  void checkForLines();
  void drawPair(int boardLeft, int boardTop);
  void lockPair();

  Screen& screen_;
  SoundRequests& sound_;
  GameRules& rules_;
  Match& match_;
  Playfield& field_;
  PieceGenerator& generator_;
};

}  // namespace pelundario
