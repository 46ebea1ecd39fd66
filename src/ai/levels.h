// The five computer levels in one table. They differ in how long the
// player waits before its first press, how fast it presses, how often it
// takes a worse place on purpose, and how far it looks.
#pragma once

#include "ai/board_eval.h"

namespace pelundario::ai {

constexpr int LowestLevel = 1;
constexpr int HighestLevel = 5;

struct LevelTraits {
  int reactionFrames;    // nothing pressed after a pair appears, frames
  int pressInterval;     // frames from one press to the next
  double mistakeChance;  // chance per pair of a worse place on purpose
  bool lookAhead;        // also places the next pair
  EvalWeights weights;
};

// Presses per second: 60 / pressInterval (3 at level 1, 12 at level 5).
constexpr LevelTraits Levels[HighestLevel] = {
    /* 1 */ {36, 20, 0.40, false, {10, 5, 1.0, 10, 1, 0, false, 0}},
    /* 2 */ {28, 13, 0.25, false, {20, 5, 1.0, 15, 2, 0, false, 1}},
    /* 3 */ {22, 10, 0.15, false, {30, 5, 1.0, 20, 3, 10, true, 2}},
    /* 4 */ {14, 7, 0.05, false, {30, 5, 1.0, 20, 3, 15, true, 2}},
    /* 5 */ {8, 5, 0.0, true, {30, 5, 1.0, 20, 3, 15, true, 2}},
};

constexpr const LevelTraits& levelTraits(int level) {
  return Levels[(level < LowestLevel    ? LowestLevel
                 : level > HighestLevel ? HighestLevel
                                        : level) -
                1];
}

}  // namespace pelundario::ai
