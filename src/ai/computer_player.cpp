#include "ai/computer_player.h"

#include <algorithm>

namespace pelundario::ai {

namespace {

constexpr double Lost = -1e9;
constexpr int PlacementsPerFrame = 8;  // weighed in one frame of planning
constexpr int LookAheadFrom = 6;       // the best placements looked ahead from
constexpr int LookAheadsPerFrame = 2;
constexpr int WorseChoices = 7;    // how far down a mistake may reach
constexpr int ReplanReaction = 2;  // frames, after a plan went wrong
// The highest a column may stand for a pair to pass over it at the spawn row.
constexpr int PassableHeight = PlayfieldRows - 2;

uint32_t mixSeed(uint32_t seed) {
  // One round of a 32-bit finaliser, so that neighbouring seeds differ.
  seed ^= seed >> 16;
  seed *= 0x7feb352dU;
  seed ^= seed >> 15;
  seed *= 0x846ca68bU;
  seed ^= seed >> 16;
  return seed == 0 ? 0x9e3779b9U : seed;
}

// Below every placement that keeps the game, above every one that loses it:
// the waiting stones will bury the board unless the next pairs undo them.
constexpr double Buried = -1e7;

double reward(const SettleResult& r, const EvalWeights& w) {
  if (r.toppedOut) return Lost;
  return w.eaten * r.eaten + w.chainStep * r.chainSteps * r.chainSteps + w.stones * r.stonesSent;
}

bool passable(const Playfield& field, int fromColumn, int toColumn) {
  const int step = toColumn > fromColumn ? 1 : -1;
  for (int c = fromColumn; c != toColumn + step; c += step) {
    if (columnHeight(field, c) > PassableHeight) return false;
  }
  return true;
}

}  // namespace

BoardView versusView(const VersusMatch& match, int side) {
  const VersusBoard& own = match.board(side);
  const VersusBoard& other = match.board(1 - side);
  return BoardView{own.puzzle.match().vars(), own.puzzle.playfield(),    own.waitingStones,
                   other.waitingStones,       &other.puzzle.playfield(), own.stoneCursor};
}

ComputerPlayer::ComputerPlayer(int level, uint32_t seed)
    : level_(std::clamp(level, LowestLevel, HighestLevel)),
      traits_(levelTraits(level_)),
      rng_(mixSeed(seed)) {}

uint32_t ComputerPlayer::random() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return rng_;
}

bool ComputerPlayer::shadowMatches(const MatchVariables& real) const {
  const MatchVariables& s = shadow_.vars();
  return s.pairPhase == real.pairPhase && s.pivotColumn == real.pivotColumn &&
         s.pivotRow == real.pivotRow && s.rotation == real.rotation &&
         s.pivotKind == real.pivotKind && s.satelliteKind == real.satelliteKind;
}

void ComputerPlayer::startPlan(const BoardView& own, int reactionFrames) {
  start_.load(own.vars, own.field);
  waiting_ = own.waitingStones;
  stoneCursor_ = own.stoneCursor;
  shadow_ = start_;
  frame_ = 0;
  reactionFrames_ = reactionFrames;
  evaluated_ = 0;
  expanded_ = 0;
  chosen_ = -1;
  finder_.find(start_, PlanTiming{reactionFrames, traits_.pressInterval});
  phase_ = Stage::Planning;
}

double ComputerPlayer::lookAheadValue(const Playfield& settled, CellCode pivot, CellCode satellite,
                                      int kindCount) const {
  EvalWeights leaf = traits_.weights;
  leaf.potential = false;
  double best = Lost;
  // Every column and turn of the next pair that can be reached over the
  // stacks from the spawn column, dropped straight down.
  for (int column = 0; column < PlayfieldColumns; ++column) {
    for (int rotation = 0; rotation < 4; ++rotation) {
      const int other = column + SatelliteTable[rotation].column;
      if (other < 0 || other >= PlayfieldColumns) continue;
      if (!passable(settled, SpawnColumn, column) || !passable(settled, SpawnColumn, other)) {
        continue;
      }
      if (pivot == satellite && rotation >= 2) continue;  // the same boards again
      Playfield f = settled;
      const int h = columnHeight(f, column);
      if (rotation == 1 || rotation == 3) {
        f.setCell(column, PlayfieldRows - 1 - h, pivot);
        f.setCell(other, PlayfieldRows - 1 - columnHeight(f, other), satellite);
      } else {
        const CellCode lower = rotation == 0 ? pivot : satellite;
        const CellCode upper = rotation == 0 ? satellite : pivot;
        f.setCell(column, PlayfieldRows - 1 - h, lower);
        f.setCell(column, PlayfieldRows - 2 - h, upper);
      }
      const SettleResult r = settleField(f);
      const double v = reward(r, leaf);
      if (v <= Lost) continue;
      best = std::max(best, v + weighField(f, kindCount, leaf));
    }
  }
  return best;
}

bool ComputerPlayer::planStep() {
  const int count = finder_.count();
  const EvalWeights& w = traits_.weights;
  if (evaluated_ < count) {
    const int end = std::min(count, evaluated_ + PlacementsPerFrame);
    for (; evaluated_ < end; ++evaluated_) {
      const SimCore& locked = finder_.core(evaluated_);
      Playfield f = locked.field();
      const SettleResult r = settleField(f);
      double v = reward(r, w);
      if (locked.toppedOut()) v = Lost;
      if (v > Lost && dropWaitingStones(f, waiting_, r.stonesSent, stoneCursor_)) v += Buried;
      if (v > Lost) v += weighField(f, locked.vars().kindCount, w);
      values_[evaluated_] = v;
      order_[evaluated_] = evaluated_;
    }
    if (evaluated_ < count) return false;
    std::stable_sort(order_.begin(), order_.begin() + count,
                     [&](int a, int b) { return values_[a] > values_[b]; });
    if (traits_.lookAhead) return false;
  }
  if (traits_.lookAhead) {
    const int from = std::min(count, LookAheadFrom);
    const int end = std::min(from, expanded_ + LookAheadsPerFrame);
    EvalWeights leaf = w;
    leaf.potential = false;
    for (; expanded_ < end; ++expanded_) {
      const int i = order_[expanded_];
      if (values_[i] <= Lost) continue;
      const SimCore& locked = finder_.core(i);
      Playfield f = locked.field();
      const SettleResult r = settleField(f);
      // The next pair comes after the stones have landed.
      dropWaitingStones(f, waiting_, r.stonesSent, stoneCursor_);
      const MatchVariables& v = locked.vars();
      const double ahead = lookAheadValue(f, v.nextPivotKind, v.nextSatelliteKind, v.kindCount);
      const double here = weighField(f, v.kindCount, leaf);
      // What the next pair can make of this board, beside what it is now.
      values_[i] += ahead <= Lost ? -1e6 : 0.5 * (ahead - here);
    }
    if (expanded_ < from) return false;
    std::stable_sort(order_.begin(), order_.begin() + count,
                     [&](int a, int b) { return values_[a] > values_[b]; });
  }
  chosen_ = choose();
  return true;
}

int ComputerPlayer::choose() {
  const int count = finder_.count();
  if (count == 0) return -1;
  // A mistake is a worse place, never a lost game or a buried board when
  // the best one avoids it.
  const double best = values_[order_[0]];
  const double floor = best > Buried / 2 ? Buried / 2 : Lost;
  int alive = 0;
  while (alive < count && values_[order_[alive]] > floor) ++alive;
  const uint32_t roll = random();
  // The draw happens for every pair, mistake or not, so the level's chance
  // is all that changes from one level to the next.
  const double chance = (roll >> 8) / double(1u << 24);
  if (chance < traits_.mistakeChance && alive >= 2) {
    const int reach = std::min(alive - 1, WorseChoices);
    return order_[1 + random() % reach];
  }
  return order_[0];
}

int ComputerPlayer::decideNow(const BoardView& own) {
  startPlan(own, traits_.reactionFrames);
  while (!planStep()) {
  }
  phase_ = Stage::Idle;
  return chosen_;
}

FrameInput ComputerPlayer::nextInput(const BoardView& own) {
  if (own.vars.pairPhase != PairPhase::Control) {
    phase_ = Stage::Idle;
    return pad_.release();
  }
  if (phase_ == Stage::Idle) {
    startPlan(own, traits_.reactionFrames);
  } else if (!shadowMatches(own.vars)) {
    startPlan(own, ReplanReaction);
  }
  ++frame_;
  if (phase_ == Stage::Planning) {
    // Spread over the reaction time; the last frame of it finishes.
    bool done = planStep();
    while (!done && frame_ >= reactionFrames_) done = planStep();
    if (done) phase_ = Stage::Walking;
  }
  int mask = 0;
  int32_t buttons = 0;
  if (frame_ > reactionFrames_ && chosen_ >= 0) {
    const Placement& p = finder_.placement(chosen_);
    const int k = frame_ - reactionFrames_ - 1;
    const int interval = std::max(traits_.pressInterval, 2);
    if (k < p.path.count * interval) {
      if (k % interval == 0) {
        mask = Pad::maskOf(p.path.presses[k / interval]);
        buttons = Pad::buttonsOf(p.path.presses[k / interval]);
      }
    } else {
      mask = MaskDown;
    }
  }
  const FrameInput input = pad_.frame(mask, buttons);
  shadow_.step(input);
  return input;
}

}  // namespace pelundario::ai
