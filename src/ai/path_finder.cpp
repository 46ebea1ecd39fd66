#include "ai/path_finder.h"

#include <algorithm>

namespace pelundario::ai {

namespace {

constexpr Press AllPresses[] = {Press::Left, Press::Right, Press::TurnClockwise,
                                Press::TurnCounterClockwise};
// Far more than any fall from the top to the floor takes at the slowest
// speed with down held; a guard, never reached by the rules.
constexpr int DropFrameLimit = 2000;

bool underControl(const SimCore& core) {
  return core.vars().pairPhase == PairPhase::Control;
}

// Which of the searched states this is: column, turn and whether the kinds
// have been swapped by a turn in a shaft (meaningless when they are equal).
int stateKey(const MatchVariables& v, CellCode startPivot) {
  const bool swapped = v.pivotKind != v.satelliteKind && v.pivotKind != startPivot;
  return (v.pivotColumn * 4 + v.rotation) * 2 + (swapped ? 1 : 0);
}
constexpr int StateKeys = PlayfieldColumns * 4 * 2;

}  // namespace

PlacedCells placedCells(const Placement& p) {
  const SatelliteOffset s = SatelliteTable[p.rotation];
  PlacedCells cells{{p.pivotColumn, p.pivotRow, p.pivotKind},
                    {p.pivotColumn + s.column, p.pivotRow + s.row, p.satelliteKind}};
  const auto before = [](const int* a, const int* b) {
    return a[1] != b[1] ? a[1] < b[1] : a[0] < b[0];
  };
  if (before(cells.second, cells.first)) std::swap(cells.first, cells.second);
  return cells;
}

PathFinder::PathFinder() {
  nodes_.reserve(StateKeys);
}

void PathFinder::record(const SimCore& locked, const PressPath& path, int frames) {
  const MatchVariables& v = locked.vars();
  Placement p;
  p.pivotColumn = v.pivotColumn;
  p.pivotRow = v.pivotRow;
  p.rotation = v.rotation;
  p.pivotKind = v.pivotKind;
  p.satelliteKind = v.satelliteKind;
  p.path = path;
  p.frames = frames;
  const PlacedCells cells = placedCells(p);
  for (int i = 0; i < count_; ++i) {
    if (placedCells(placements_[i]) == cells) return;  // found sooner by another way
  }
  if (count_ == MaxPlacements) return;
  placements_[count_] = p;
  cores_[count_] = locked;
  ++count_;
}

int PathFinder::find(const SimCore& start, const PlanTiming& timing) {
  count_ = 0;
  nodes_.clear();
  if (!underControl(start)) return 0;
  const int interval = std::max(timing.pressInterval, 2);
  const CellCode startPivot = start.vars().pivotKind;

  nodes_.push_back(Node{start, Pad{}, PressPath{}, 0});
  for (int f = 0; f < timing.reactionFrames; ++f) {
    Node& root = nodes_.front();
    root.core.step(root.pad.release());
    ++root.frames;
    if (!underControl(root.core)) return 0;
  }

  bool seen[StateKeys] = {};
  bool dropped[StateKeys] = {};
  seen[stateKey(nodes_.front().core.vars(), startPivot)] = true;

  // Breadth first: every press costs the same frames, so the first way found
  // to a state is the earliest, with the pair at its highest.
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const int key = stateKey(nodes_[i].core.vars(), startPivot);
    if (!dropped[key]) {
      dropped[key] = true;
      Node drop = nodes_[i];
      for (int f = 0; f < DropFrameLimit && underControl(drop.core); ++f) {
        drop.core.step(drop.pad.softDrop());
        ++drop.frames;
      }
      if (!underControl(drop.core)) record(drop.core, drop.path, drop.frames);
    }
    if (nodes_[i].path.count == MaxPresses) continue;
    for (Press press : AllPresses) {
      Node next = nodes_[i];
      next.path.push(press);
      next.core.step(next.pad.press(press));
      ++next.frames;
      for (int f = 1; f < interval && underControl(next.core); ++f) {
        next.core.step(next.pad.release());
        ++next.frames;
      }
      if (!underControl(next.core)) {
        record(next.core, next.path, next.frames);
        continue;
      }
      const int nextKey = stateKey(next.core.vars(), startPivot);
      if (seen[nextKey]) continue;
      seen[nextKey] = true;
      nodes_.push_back(next);
    }
  }
  return count_;
}

}  // namespace pelundario::ai
