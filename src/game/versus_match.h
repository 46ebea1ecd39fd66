// A versus match: two one-player puzzles side by side, each an Endless game
// of its own, and the exchange of stones between them, in rounds until one
// side has won two. A plain value like the puzzles it holds: copy it to
// search or roll back; it draws nothing, makes no sound and knows no shell.
// Its step takes each player's input and returns what happened on each
// board (their sounds tagged by board) and to the match.
#pragma once

#include <array>
#include <cstdint>

#include "core/frame_input.h"
#include "game/piece_generator.h"
#include "game/puzzle.h"
#include "game/versus_rules.h"

namespace pelundario {

enum class VersusPhase : int32_t {
  CountIn = 0,  // the round's boards stand still while "3", "2", "1" show
  Playing = 1,
  RoundOver = 2,  // the labels show, then the next round's count-in
  MatchOver = 3,  // one side has won; the match waits to be left
};

// One side of the match.
struct VersusBoard {
  Puzzle puzzle;
  int32_t waitingStones = 0;  // sent by the other side, not yet dropped
  int32_t roundsWon = 0;
  int32_t stoneCursor = 0;  // the next column of the drop pattern
  int32_t stonesSent = 0;   // over the other side this round, after cancelling
};

enum class RoundResult : int32_t { None = -1, LeftWins = 0, RightWins = 1, Draw = 2 };

struct VersusEvents {
  std::array<PlayEvents, VersusPlayers> boards;  // each board's step, its sounds its own
  bool countInStarted = false;                   // a round's count-in began: the boards are fresh
  bool playStarted = false;                      // the count-in ended this frame
  bool pausedNow = false;                        // a pause key paused the match this frame
  bool resumed = false;
  RoundResult roundEnded = RoundResult::None;  // set on the frame a round ended
  bool matchEnded = false;                     // that round ended the match
};

class VersusMatch {
 public:
  // A new match: no rounds won, the first round's count-in. seed fixes the
  // pairs of every round (see startRound).
  void start(uint32_t seed);
  // One frame: the count-in, both boards' steps with their player's input,
  // the stones they send, the drops, the top-outs, the round's end. Either
  // player's pause key pauses both boards and resumes them. turnGuardPlaying
  // as for Puzzle::step.
  VersusEvents step(const std::array<FrameInput, VersusPlayers>& inputs, bool turnGuardPlaying);

  VersusPhase phase() const { return phase_; }
  bool paused() const { return paused_; }
  int32_t phaseTimer() const { return phaseTimer_; }  // frames left of the count-in or labels
  int32_t round() const { return round_; }  // rounds begun, draws included; 1 in the first
  RoundResult lastResult() const { return lastResult_; }
  // The side that won the match, -1 before it ends.
  int winner() const;
  const VersusBoard& board(int side) const { return boards_[side]; }
  VersusBoard& board(int side) { return boards_[side]; }
  uint32_t seed() const { return seed_; }

  // Sends a line check's stones from side: first against its own waiting
  // stones, the rest to the other side.
  void sendStones(int side, int stones);
  // The waiting stones of side land, at most StonesPerDrop of them.
  void dropStones(int side);

 private:
  // Both boards start an Endless game from one generator state, the next
  // of the match's round generator, so both are dealt the same pairs.
  void startRound(VersusEvents& events);
  void playFrame(const std::array<FrameInput, VersusPlayers>& inputs, bool turnGuardPlaying,
                 VersusEvents& events);
  void endRound(bool leftOut, bool rightOut, VersusEvents& events);

  std::array<VersusBoard, VersusPlayers> boards_{};
  PieceGenerator roundGenerator_;  // gives each round's starting generator state
  uint32_t seed_ = 1;
  VersusPhase phase_ = VersusPhase::MatchOver;
  int32_t phaseTimer_ = 0;
  int32_t round_ = 0;
  bool paused_ = false;
  RoundResult lastResult_ = RoundResult::None;
};

}  // namespace pelundario
