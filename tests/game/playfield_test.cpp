// The grid's bounds, the gravity pass and the line search.
#include "game/playfield.h"

#include <gtest/gtest.h>

#include "game_fixtures.h"

namespace pelundario {
namespace {

using testing::boardPicture;
using testing::FakeSound;
using testing::fullPicture;
using testing::loadBoard;

struct FieldRig {
  Playfield field;
};

TEST(PlayfieldTest, ReadsOutsideGiveOffBoardAndWritesThereAreDropped) {
  FieldRig rig;
  struct Place {
    int column, row;
  };
  const Place outside[] = {{-1, 0}, {8, 5}, {0, 10}, {3, -1}, {-1, -1}, {8, 10}};
  for (const Place& p : outside) {
    rig.field.setCell(p.column, p.row, 5);
    EXPECT_EQ(rig.field.cellAt(p.column, p.row), OffBoard) << p.column << "," << p.row;
  }
  // A write that wrapped into a neighbouring row or column would show here.
  EXPECT_EQ(boardPicture(rig.field), fullPicture({}));
  rig.field.setCell(7, 9, 3);
  rig.field.setCell(0, 0, 2);
  EXPECT_EQ(rig.field.cellAt(7, 9), 3);
  EXPECT_EQ(rig.field.cellAt(0, 0), 2);
}

TEST(PlayfieldTest, GravityMovesAStackOneRowPerPassUntilItRests) {
  FieldRig rig;
  loadBoard(rig.field, {
                           ".....4..",  // row 0: the hidden row falls like any other
                           "........", "........",
                           "..1.....",  // rows 3..5: a stack of three over an empty column
                           "..2.....", "..3.....", "........", "........", "........",
                           "......6.",  // resting on the floor
                       });
  ASSERT_TRUE(rig.field.applyGravityStep());
  EXPECT_EQ(boardPicture(rig.field),
            fullPicture({"........", ".....4..", "........", "........", "..1.....", "..2.....",
                         "..3.....", "........", "........", "......6."}));
  for (int pass = 2; pass <= 4; ++pass) ASSERT_TRUE(rig.field.applyGravityStep()) << pass;
  EXPECT_EQ(rig.field.cellAt(2, 7), 1);
  EXPECT_EQ(rig.field.cellAt(2, 8), 2);
  EXPECT_EQ(rig.field.cellAt(2, 9), 3);
  EXPECT_EQ(rig.field.cellAt(5, 4), 4);
  // The row-0 piece still falls, so only after it has landed does a pass move nothing.
  while (rig.field.applyGravityStep()) {
  }
  EXPECT_EQ(boardPicture(rig.field), fullPicture({"..1.....", "..2.....", "..3..46."}));
  EXPECT_FALSE(rig.field.applyGravityStep());
}

TEST(PlayfieldTest, GravityCarriesVanishingCellsAndLeavesSupportedOnes) {
  FieldRig rig;
  loadBoard(rig.field, {"7.2.....", "..1.....", "3......."});
  EXPECT_TRUE(rig.field.applyGravityStep());
  EXPECT_EQ(boardPicture(rig.field), fullPicture({"7.2.....", "3.1....."}));
  EXPECT_FALSE(rig.field.applyGravityStep());
}

struct MatchCase {
  const char* name;
  std::vector<const char*> board;
  bool found;
  std::vector<const char*> after;  // the board after findMatches
  int eaten;                       // cells reported as vanished
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name;
}

class MatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTest, MarksEveryLineOnceAndReportsEachMarkedCell) {
  const MatchCase& c = GetParam();
  FieldRig rig;
  loadBoard(rig.field, c.board);
  const int vanished = rig.field.findMatches();
  EXPECT_EQ(vanished > 0, c.found);
  EXPECT_EQ(vanished, c.eaten);
  EXPECT_EQ(boardPicture(rig.field), fullPicture(c.after));
}

const MatchCase MatchCases[] = {
    {"FourInARow", {"21111..."}, true, {"27777..."}, 4},
    {"LOfFive",
     {"2.......", "2.......", "222....."},
     true,
     {"7.......", "7.......", "777....."},
     5},
    {"TwoSeparateLines",
     {"......4.", "......4.", "333...4."},
     true,
     {"......7.", "......7.", "777...7."},
     6},
    {"VanishingBreaksALine", {"11711..."}, false, {"11711..."}, 0},
    {"EmptyBreaksALine", {"1.11...."}, false, {"1.11...."}, 0},
    {"DifferentKindsMakeNoLine", {"121212..", "212121.."}, false, {"121212..", "212121.."}, 0},
    {"RisingDiagonalFromItsTopCell",
     {"..5.....", ".54.....", "541....."},
     true,
     {"..7.....", ".74.....", "741....."},
     3},
    {"FallingDiagonal",
     {"6.......", ".6......", "..6....."},
     true,
     {"7.......", ".7......", "..7....."},
     3},
    {"LineInTheHiddenRow",
     {"...333..", "........", "........", "........", "........", "........", "........",
      "........", "........", "........"},
     true,
     {"...777..", "........", "........", "........", "........", "........", "........",
      "........", "........", "........"},
     3},
    {"CrossScoresItsCentreOnce", {".3.", "333", ".3."}, true, {".7.", "777", ".7."}, 5},
};

INSTANTIATE_TEST_SUITE_P(Boards, MatchTest, ::testing::ValuesIn(MatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayfieldTest, ClearEmptiesOnlyTheCellsMarkedByTheLastSearch) {
  FieldRig rig;
  loadBoard(rig.field, {"2.......", "111.2..."});
  ASSERT_TRUE(rig.field.findMatches());
  // A piece that lands on a Vanishing cell meanwhile is not marked.
  rig.field.setCell(5, 9, 3);
  rig.field.clearMarkedCells();
  EXPECT_EQ(boardPicture(rig.field), fullPicture({"2.......", "....23.."}));
  // A search without lines rewrites the marks, so the next clear removes nothing.
  rig.field.setCell(0, 9, 7);
  EXPECT_FALSE(rig.field.findMatches());
  rig.field.clearMarkedCells();
  EXPECT_EQ(boardPicture(rig.field), fullPicture({"2.......", "7...23.."}));
}

}  // namespace
}  // namespace pelundario
