// The whole puzzle of the play screen: the game rules, the playfield, the
// falling pair and their drawing, with the one play frame that runs them in
// their fixed order. One instance for the program; its piece generator is
// never reseeded, so the kinds dealt continue from game to game.
#pragma once

#include "core/frame_input.h"
#include "core/game_state.h"
#include "game/falling_pair.h"
#include "game/game_rules.h"
#include "game/match.h"
#include "game/piece_generator.h"
#include "game/play_screen.h"
#include "game/playfield.h"
#include "gfx/screen.h"
#include "music/sound_requests.h"

namespace pelundario {

class Puzzle {
 public:
  Puzzle(GameFlow& flow, Screen& screen, SoundRequests& sound);

  // When a game starts.
  void resetScore();
  // When the board is reset for a game.
  void resetGame();
  // One frame of play with this frame's input: pause test, the whole play
  // picture, the pair's step, move, turn and fall, the clock, the score line
  // and the top-out test.
  void playFrame(const FrameInput& input);

  Match& match() { return match_; }
  const Match& match() const { return match_; }
  GameRules& rules() { return rules_; }
  Playfield& playfield() { return field_; }
  const Playfield& playfield() const { return field_; }
  FallingPair& pair() { return pair_; }
  PlayScreen& playScreen() { return playScreen_; }
  PieceGenerator& generator() { return generator_; }

 private:
  GameFlow& flow_;
  Screen& screen_;
  PieceGenerator generator_;
  Match match_;
  GameRules rules_;
  Playfield field_;
  FallingPair pair_;
  PlayScreen playScreen_;
};

}  // namespace pelundario
