// How good a board is for the computer player: the pair just placed is let
// settle and chain with the field's real rules (gravity, lines of three,
// clearing, the chain step), watching the spawn cell all the way as the
// game does, and what is left is weighed: the chain and the pieces eaten,
// the height of the stacks (most of all under the spawn cell), how well the
// kinds are grouped for later lines, and, when asked, the longest chain one
// more piece could set off.
#pragma once

#include "game/falling_pair.h"
#include "game/playfield.h"

namespace pelundario::ai {

// What settling a locked field did.
struct SettleResult {
  int chainSteps = 0;  // line-clearing steps
  int eaten = 0;       // pieces that vanished
  int points = 0;      // with multiplier 1: the sum of step^2 x 10 per piece
  int stonesSent = 0;  // in a versus match, before cancelling
  bool toppedOut = false;
};

// Settles field in place: gravity until nothing moves, then lines, clear,
// gravity again, until a check finds nothing.
SettleResult settleField(Playfield& field);

struct EvalWeights {
  double chainStep;       // per step, squared
  double eaten;           // per piece
  double height;          // per cell of height, squared per column
  double spawnHeight;     // extra on the spawn column and its neighbours
  double grouping;        // per pair of equal kinds in a line
  double chainPotential;  // per step of the best chain one more piece sets off
  bool potential;         // look for that chain at all
  double stones;          // per stone sent or cancelled in a versus match
};

// A settled field's worth, without what the settling itself gave.
double weighField(const Playfield& field, int kindCount, const EvalWeights& w);

// The longest chain a single piece of some kind dropped on some column sets
// off, in steps.
int bestTrigger(const Playfield& field, int kindCount);

// Lets the stones waiting after a settle (what sent did not cancel) land
// as the match drops them; true when they reach the spawn cell.
bool dropWaitingStones(Playfield& field, int waiting, int sent, int32_t cursor);

// Column heights in cells, row 9 up.
int columnHeight(const Playfield& field, int column);

}  // namespace pelundario::ai
