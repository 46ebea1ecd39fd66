// The path finder against the real moves: every placement it reports is
// where its presses really lead, and it reports every one there is.
#include "ai/path_finder.h"

#include <gtest/gtest.h>

#include <set>

#include "ai/pad.h"
#include "ai_fixtures.h"

namespace pelundario::ai {
namespace {

using testing::cellsText;
using testing::loadBoard;
using testing::pairAtSpawn;

// Plays a plan on a copy of start as the computer player would, and says
// where the pair locked.
std::string walk(const SimCore& start, const Placement& p, const PlanTiming& t) {
  SimCore core = start;
  Pad pad;
  for (int f = 0; f < t.reactionFrames; ++f) core.step(pad.release());
  for (int i = 0; i < p.path.count && core.vars().pairPhase == PairPhase::Control; ++i) {
    core.step(pad.press(p.path.presses[i]));
    for (int f = 1; f < t.pressInterval && core.vars().pairPhase == PairPhase::Control; ++f) {
      core.step(pad.release());
    }
  }
  for (int f = 0; f < 2000 && core.vars().pairPhase == PairPhase::Control; ++f) {
    core.step(pad.softDrop());
  }
  if (core.vars().pairPhase == PairPhase::Control) return "never locked";
  Placement landed;
  landed.pivotColumn = core.vars().pivotColumn;
  landed.pivotRow = core.vars().pivotRow;
  landed.rotation = core.vars().rotation;
  landed.pivotKind = core.vars().pivotKind;
  landed.satelliteKind = core.vars().satelliteKind;
  return cellsText(placedCells(landed));
}

// Every placement on the floor of an empty field: upright in every column
// both ways up, lying across every two neighbouring columns both ways round.
std::set<std::string> floorPlacements(CellCode a, CellCode b, int firstColumn, int lastColumn) {
  std::set<std::string> all;
  for (int c = firstColumn; c <= lastColumn; ++c) {
    for (auto [top, bottom] : {std::pair{a, b}, std::pair{b, a}}) {
      all.insert(cellsText({{c, 8, top}, {c, 9, bottom}}));
      if (c < lastColumn) all.insert(cellsText({{c, 9, top}, {c + 1, 9, bottom}}));
    }
  }
  return all;
}

struct Case {
  const char* name;
  std::vector<const char*> board;  // bottom rows
  CellCode pivot, satellite;
  double fallSpeed;
  PlanTiming timing;
  std::set<std::string> expected;  // empty: only check the walks
};

class PathFinderTest : public ::testing::TestWithParam<Case> {};

TEST_P(PathFinderTest, FindsExactlyTheReachablePlacementsAndEveryPathLeadsThere) {
  const Case& c = GetParam();
  SimCore start;
  Playfield field;
  loadBoard(field, c.board);
  start.load(pairAtSpawn(c.pivot, c.satellite, c.fallSpeed), field);
  PathFinder finder;
  const int n = finder.find(start, c.timing);
  std::set<std::string> found;
  for (int i = 0; i < n; ++i) {
    const std::string cells = cellsText(placedCells(finder.placement(i)));
    EXPECT_TRUE(found.insert(cells).second) << "reported twice: " << cells;
    EXPECT_EQ(walk(start, finder.placement(i), c.timing), cells);
  }
  if (!c.expected.empty()) {
    EXPECT_EQ(found, c.expected);
  }
}

std::set<std::string> shaftPlacements() {
  return {cellsText({{3, 8, 1}, {3, 9, 2}}), cellsText({{3, 8, 2}, {3, 9, 1}})};
}

// Columns 5 to 7 full up to row 1: the pair cannot get past column 4.
const std::vector<const char*> RightWall = {".....345", ".....634", ".....563",
                                            ".....456", ".....345", ".....634",
                                            ".....563", ".....456", ".....345"};
// Columns 2 and 4 full up to row 1 around an empty column 3: a turn there
// can neither stand nor kick, so it swaps the kinds.
const std::vector<const char*> Shaft = {"..3.4...", "..4.3...", "..3.4...", "..4.3...", "..3.4...",
                                        "..4.3...", "..3.4...", "..4.3...", "..3.4..."};
// A step in the middle: turns near it kick off its side.
const std::vector<const char*> Steps = {"...3....", "...4.6..", "..35.5.6", "3.45.6.3"};

INSTANTIATE_TEST_SUITE_P(
    Boards, PathFinderTest,
    ::testing::Values(
        Case{"EmptyTwoKinds", {}, 1, 2, 1.0, {8, 5}, floorPlacements(1, 2, 0, 7)},
        Case{"EmptyOneKind", {}, 1, 1, 1.0, {8, 5}, floorPlacements(1, 1, 0, 7)},
        Case{"EmptySlowHands", {}, 1, 2, 1.0, {36, 20}, floorPlacements(1, 2, 0, 7)},
        Case{"AgainstAWall", RightWall, 1, 2, 1.0, {8, 5}, floorPlacements(1, 2, 0, 4)},
        Case{"OneColumnShaft", Shaft, 1, 2, 1.0, {8, 5}, shaftPlacements()},
        Case{"Steps", Steps, 1, 2, 1.0, {8, 5}, {}},
        Case{"StepsAtTopSpeed", Steps, 1, 2, 25.0, {8, 5}, {}},
        Case{"StepsTopSpeedSlowHands", Steps, 1, 2, 25.0, {36, 20}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// At the top speed a slow player cannot reach the far walls before the pair
// lands, while a fast one reaches every column.
TEST(PathFinder, SlowHandsReachLessOfAFastFall) {
  SimCore start;
  start.load(pairAtSpawn(1, 2, 25.0), Playfield{});
  PathFinder finder;
  std::set<int> slow, fast;
  for (int i = 0, n = finder.find(start, {36, 20}); i < n; ++i) {
    slow.insert(finder.placement(i).pivotColumn);
  }
  for (int i = 0, n = finder.find(start, {8, 5}); i < n; ++i) {
    fast.insert(finder.placement(i).pivotColumn);
  }
  EXPECT_EQ(fast, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(slow.count(3));
  EXPECT_FALSE(slow.count(0));
  EXPECT_FALSE(slow.count(7));
}

// The shaft's other order of kinds comes from a refused turn, the swap.
TEST(PathFinder, ShaftSwapTakesOneTurn) {
  SimCore start;
  Playfield field;
  loadBoard(field, Shaft);
  start.load(pairAtSpawn(1, 2), field);
  PathFinder finder;
  ASSERT_EQ(finder.find(start, {8, 5}), 2);
  EXPECT_EQ(finder.placement(0).path.count, 0);
  EXPECT_EQ(finder.placement(1).path.count, 1);
  EXPECT_EQ(finder.placement(1).pivotKind, 2);
  EXPECT_EQ(finder.placement(1).rotation, 0);
}

// Nothing to plan for a pair that is not under control.
TEST(PathFinder, NoPairNoPlacements) {
  SimCore start;
  MatchVariables v = pairAtSpawn(1, 2);
  v.pairPhase = PairPhase::SpawnWait;
  start.load(v, Playfield{});
  PathFinder finder;
  EXPECT_EQ(finder.find(start, {8, 5}), 0);
}

}  // namespace
}  // namespace pelundario::ai
