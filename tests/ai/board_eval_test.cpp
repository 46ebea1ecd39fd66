// Settling with the field's real rules, and the weighing the player's
// choices rest on, on small hand-made boards.
#include "ai/board_eval.h"

#include <gtest/gtest.h>

#include "ai_fixtures.h"

namespace pelundario::ai {
namespace {

using testing::loadBoard;

struct SettleCase {
  const char* name;
  std::vector<const char*> board;  // bottom rows, the pair already written in
  int chainSteps, eaten, points;
  bool toppedOut;
};

class SettleTest : public ::testing::TestWithParam<SettleCase> {};

TEST_P(SettleTest, ChainsAsTheGameDoes) {
  const SettleCase& c = GetParam();
  Playfield field;
  loadBoard(field, c.board);
  const SettleResult r = settleField(field);
  EXPECT_EQ(r.chainSteps, c.chainSteps);
  EXPECT_EQ(r.eaten, c.eaten);
  EXPECT_EQ(r.points, c.points);
  EXPECT_EQ(r.toppedOut, c.toppedOut);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, SettleTest,
    ::testing::Values(
        SettleCase{"NoLine", {"12......", "21......"}, 0, 0, 0, false},
        // A 2 over three 1s: they go, it falls between two 2s.
        SettleCase{"TwoSteps", {"...2....", "...1....", "...1....", ".221...."}, 2, 6, 150, false},
        // A piece held up in the air falls through the spawn cell.
        SettleCase{"FallsThroughSpawn",
                   {"...1....", "........", "........", "........", "........", "........",
                    "........", "........", "........", "...2...."},
                   0,
                   0,
                   0,
                   true},
        // The second step makes an L of five, its corner counted once.
        SettleCase{"LInSecondStep",
                   {"..3.....", "..3.....", "..1.....", "..1.....", "331.....", "223....."},
                   2,
                   8,
                   3 * 10 + 5 * 40,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BestTrigger, FindsTheChainOnePieceSetsOff) {
  Playfield field;
  // A 1 on column 2 completes the 1s of row 8; the 3s above them then
  // fall onto the third 3.
  loadBoard(field, {"3.......", "3.......", "11......", "322....."});
  EXPECT_EQ(bestTrigger(field, 4), 2);
  loadBoard(field, {"12......", "21......"});
  EXPECT_EQ(bestTrigger(field, 4), 0);
}

TEST(WeighField, TallStacksUnderTheSpawnWeighMost) {
  const EvalWeights w{0, 0, 1.0, 20, 0, 0, false};
  Playfield side, middle;
  loadBoard(side, {"1.......", "2.......", "1.......", "2.......", "1.......", "2......."});
  loadBoard(middle, {"...1....", "...2....", "...1....", "...2....", "...1....", "...2...."});
  EXPECT_GT(weighField(side, 4, w), weighField(middle, 4, w));
}

}  // namespace
}  // namespace pelundario::ai
