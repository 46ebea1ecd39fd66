// A copy of one player's match core for the computer player's search: the
// real puzzle with its real rules, stepped apart from the match it came
// from, with no sound, no drawing and no file.
//
// It is built from what a player sees (the field, the pair, the preview and
// the game's variables); its piece generator is never the match's, so what
// it deals past the preview is filler the search never reads.
#pragma once

#include "core/frame_input.h"
#include "game/match.h"
#include "game/playfield.h"
#include "game/puzzle.h"

namespace pelundario::ai {

class SimCore {
 public:
  // Takes a board as a player sees it.
  void load(const MatchVariables& values, const Playfield& field) {
    puzzle_.match().restore(values);
    puzzle_.playfield() = field;
    toppedOut_ = false;
  }

  // One play frame with this input, as the match runs it.
  void step(const FrameInput& input) {
    // A search hears nothing, so no channel ever silences a turn; the turn
    // is the same either way, only its sound differs.
    if (puzzle_.step(input, false).toppedOut) toppedOut_ = true;
  }

  const MatchVariables& vars() const { return puzzle_.match().vars(); }
  const Playfield& field() const { return puzzle_.playfield(); }
  bool toppedOut() const { return toppedOut_; }

 private:
  Puzzle puzzle_;
  bool toppedOut_ = false;
};

}  // namespace pelundario::ai
