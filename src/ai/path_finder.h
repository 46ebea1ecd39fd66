// Every place the falling pair can be brought to by the game's own moves,
// with the presses that bring it there. The search steps copies of the real
// match core, so a move that the field blocks, a turn that kicks off a wall
// or the floor and a turn in a one-column shaft that swaps the two kinds are
// found exactly as the game does them, while the pair keeps falling at its
// own speed between presses.
//
// A plan is: wait reactionFrames with nothing held, then each press in turn
// (held one frame, then pressInterval - 1 frames let go), then hold down
// until the pair locks. The field's columns always stand on the floor, so
// reaching a column from above is all a placement needs; among the ways to
// one column, turn and order of kinds the search keeps the earliest, which
// is also the highest.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ai/pad.h"
#include "ai/sim_core.h"

namespace pelundario::ai {

constexpr int MaxPresses = 12;

struct PressPath {
  std::array<Press, MaxPresses> presses{};
  int count = 0;
  void push(Press p) { presses[count++] = p; }
};

// Where the pair locked: its two cells and their kinds, and the core as it
// stood in the frame it locked (the pair written into the field), ready to
// settle with the real rules.
struct Placement {
  int pivotColumn = 0;
  int pivotRow = 0;
  int rotation = 0;
  CellCode pivotKind = 0;
  CellCode satelliteKind = 0;
  PressPath path;
  int frames = 0;  // from the plan's start to the lock
};

struct PlanTiming {
  int reactionFrames = 0;  // nothing held before the first press
  int pressInterval = 2;   // frames from one press to the next, at least 2
};

// At most this many distinct placements: 8 columns, 4 turns, 2 orders.
constexpr int MaxPlacements = 64;

class PathFinder {
 public:
  PathFinder();

  // Finds the placements from start, whose pair is under control; the
  // settled cores are kept beside them (core(i)). None when the pair is not
  // under control or locks before the first press.
  int find(const SimCore& start, const PlanTiming& timing);

  int count() const { return count_; }
  const Placement& placement(int i) const { return placements_[i]; }
  const SimCore& core(int i) const { return cores_[i]; }

 private:
  struct Node {
    SimCore core;
    Pad pad;
    PressPath path;
    int frames;
  };
  void record(const SimCore& locked, const PressPath& path, int frames);

  int count_ = 0;
  std::array<Placement, MaxPlacements> placements_{};
  std::array<SimCore, MaxPlacements> cores_{};
  // Made once, so a search allocates nothing.
  std::vector<Node> nodes_;
};

// The two cells a placement fills, as (column, row, kind), in field order:
// equal for two placements that leave the same board.
struct PlacedCells {
  int first[3];
  int second[3];
  bool operator==(const PlacedCells&) const = default;
};
PlacedCells placedCells(const Placement& p);

}  // namespace pelundario::ai
