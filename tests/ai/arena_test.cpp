// The arena's games and what the player makes of waiting stones.
#include "ai/arena.h"

#include <gtest/gtest.h>

#include "ai_fixtures.h"

namespace pelundario::ai {
namespace {

using testing::loadBoard;
using testing::pairAtSpawn;

TEST(Arena, TheSameSeedPlaysTheSameMatches) {
  for (int game = 0; game < 3; ++game) {
    const ArenaGame a = playMatch(3, 2, 11, game);
    const ArenaGame b = playMatch(3, 2, 11, game);
    EXPECT_EQ(a.aWon, b.aWon);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.scoreA, b.scoreA);
    EXPECT_EQ(a.scoreB, b.scoreB);
    EXPECT_TRUE(a.aWon != a.bWon || (!a.aWon && !a.bWon));
  }
  EXPECT_NE(dealState(11, 0), dealState(11, 1));
  EXPECT_NE(dealState(11, 0), dealState(12, 0));
}

TEST(Arena, TalliesEveryGame) {
  const ArenaTally t = runArena({2, NoPlayer, 3, 5}, [](const std::string&) {});
  EXPECT_EQ(t.aWins + t.bWins + t.draws, 3);
  EXPECT_EQ(t.games.size(), 3u);
  EXPECT_EQ(t.lastLine(), "A wins " + std::to_string(t.aWins) + ", B wins " +
                              std::to_string(t.bWins) + ", draws " + std::to_string(t.draws));
}

// Every column stands seven high; two rows of waiting stones would then
// reach the spawn cell. Only the line that takes the two 1s out of column 3
// (a 1 laid on top of them) lowers it enough, and cancels a stone besides.
TEST(ComputerPlayer, ClearsUnderTheSpawnWhenStonesWouldBuryIt) {
  Playfield field;
  loadBoard(field,
            {"36316354", "66514436", "63344534", "35653543", "53465334", "54643464", "35465355"});
  const MatchVariables v = pairAtSpawn(1, 2);
  constexpr int Waiting = 2 * PlayfieldColumns;
  for (int level = LowestLevel; level <= HighestLevel; ++level) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      ComputerPlayer player(level, seed);
      const int chosen = player.decideNow(BoardView{v, field, Waiting, 0});
      ASSERT_GE(chosen, 0);
      Playfield after = player.paths().core(chosen).field();
      const SettleResult r = settleField(after);
      EXPECT_EQ(r.stonesSent, 1) << "level " << level;
      EXPECT_FALSE(dropWaitingStones(after, Waiting, r.stonesSent, 0)) << "level " << level;
    }
  }
}

}  // namespace
}  // namespace pelundario::ai
