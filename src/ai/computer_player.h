// The computer player: it drives one board through the same per-frame input
// as a person, and sees only what a person sees: its own field, its falling
// pair and the next one, and (in a match of two) the other board and the
// stones waiting on either side. Never a pair beyond the next one, never the
// piece generator.
//
// When a pair appears it plans, over the first frames of its reaction time
// so that no frame carries the whole search: every placement the path finder
// reaches is let settle with the real rules and weighed, at the highest
// level together with each place of the next pair. Then it walks the
// presses to the best one (or, now and then, to a worse one on purpose) and
// holds down. A copy of its core follows every frame beside the real board;
// when the two part, it plans again from where the pair is.
//
// Its only randomness is its own generator, seeded by whoever starts the
// match, so the same match plays the same every time.
#pragma once

#include <array>
#include <cstdint>

#include "ai/levels.h"
#include "ai/pad.h"
#include "ai/path_finder.h"
#include "ai/sim_core.h"
#include "core/frame_input.h"
#include "game/match.h"
#include "game/playfield.h"
#include "game/versus_match.h"

namespace pelundario::ai {

// A board as its player sees it; in a match of two, also the stones waiting
// on either side and the other board.
struct BoardView {
  const MatchVariables& vars;
  const Playfield& field;
  int waitingStones = 0;
  int opponentWaiting = 0;
  const Playfield* opponentField = nullptr;
  int32_t stoneCursor = 0;  // where the fixed drop pattern stands
};

// What side (0 left, 1 right) sees of a versus match.
BoardView versusView(const VersusMatch& match, int side);

class ComputerPlayer {
 public:
  ComputerPlayer(int level, uint32_t seed);
  ComputerPlayer(const ComputerPlayer&) = delete;
  ComputerPlayer& operator=(const ComputerPlayer&) = delete;

  // The input for the next frame, from the board as the last frame left it.
  FrameInput nextInput(const BoardView& own);

  int level() const { return level_; }

  // The whole decision for the pair on this board at once (for tests and the
  // benchmark): the chosen placement's index in the path finder, -1 if none.
  int decideNow(const BoardView& own);
  // The value given to placement i by the last decision.
  double value(int i) const { return values_[i]; }
  const PathFinder& paths() const { return finder_; }
  // The placement the plan under way walks to, -1 before one is chosen.
  int chosen() const { return chosen_; }

 private:
  enum class Stage { Idle, Planning, Walking };

  void startPlan(const BoardView& own, int reactionFrames);
  // One frame's share of the planning; true once a placement is chosen.
  bool planStep();
  double lookAheadValue(const Playfield& settled, CellCode pivot, CellCode satellite,
                        int kindCount) const;
  int choose();
  uint32_t random();
  bool shadowMatches(const MatchVariables& real) const;

  int level_;
  const LevelTraits& traits_;
  uint32_t rng_;
  PathFinder finder_;
  SimCore start_;
  SimCore shadow_;
  Pad pad_;

  Stage phase_ = Stage::Idle;
  int waiting_ = 0;  // stones waiting for this board when the plan began
  int32_t stoneCursor_ = 0;
  int evaluated_ = 0;
  int expanded_ = 0;  // of the best placements, looked ahead from so far
  std::array<int, MaxPlacements> order_{};
  std::array<double, MaxPlacements> values_{};
  int chosen_ = -1;
  int frame_ = 0;           // frames of the plan so far
  int reactionFrames_ = 0;  // of the plan under way
  int pressesDone_ = 0;
};

}  // namespace pelundario::ai
