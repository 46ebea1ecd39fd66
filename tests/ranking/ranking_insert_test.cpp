// Sorting a result into a list: who enters, where equal results go, what
// drops into the spare slot, and that an entered result is saved at once.
#include <array>
#include <string>

#include "ranking_fixture.h"

namespace pelundario::testing_ranking {
namespace {

using List = std::array<int32_t, 5>;

constexpr List Zeros = {0, 0, 0, 0, 0};
constexpr List Untimed = {86400, 86400, 86400, 86400, 86400};
constexpr List Scores = {50, 40, 30, 20, 10};
constexpr List Times = {100, 200, 300, 400, 500};

struct InsertCase {
  const char* name;
  GameMode mode;
  List before;
  int32_t value;
  List after;
  int32_t spare;
};

// Names the case in test output (gtest would otherwise dump its bytes).
void PrintTo(const InsertCase& c, std::ostream* out) {
  *out << c.name;
}

const InsertCase InsertCases[] = {
    {"ZeroIntoZeros", GameMode::Endless, Zeros, 0, Zeros, 0},
    {"NegativeIntoZeros", GameMode::TwoMinutes, Zeros, -1, Zeros, -1},
    {"FirstScore", GameMode::Endless, Zeros, 1, {1, 0, 0, 0, 0}, 0},
    {"EqualToFifth", GameMode::Endless, Scores, 10, Scores, 10},
    {"OneAboveFifth", GameMode::Endless, Scores, 11, {50, 40, 30, 20, 11}, 10},
    {"EqualGoesBelow", GameMode::TwoMinutes, Scores, 30, {50, 40, 30, 30, 20}, 10},
    {"TopPushesDown", GameMode::TwoMinutes, Scores, 60, {60, 50, 40, 30, 20}, 10},
    {"DefaultTimeNeverEnters", GameMode::ScoreAttack, Untimed, 86400, Untimed, 86400},
    {"LongerTimeNeverEnters", GameMode::ScoreAttack, Untimed, 90000, Untimed, 90000},
    {"OneSecondShorter",
     GameMode::ScoreAttack,
     Untimed,
     86399,
     {86399, 86400, 86400, 86400, 86400},
     86400},
    {"FastestPushesDown", GameMode::ScoreAttack, Times, 50, {50, 100, 200, 300, 400}, 500},
    {"EqualTimeGoesBelow", GameMode::ScoreAttack, Times, 200, {100, 200, 200, 300, 400}, 500},
    {"SlowerThanFifth", GameMode::ScoreAttack, Times, 501, Times, 501},
};

class RankingInsert : public RankingFixture, public ::testing::WithParamInterface<InsertCase> {};

// The other two lists are filled with marks so that a case touching the
// wrong list shows.
RankingValues fileFor(const InsertCase& c) {
  const List mark = {7, 6, 5, 4, 3};
  const List fastMark = {3, 4, 5, 6, 7};
  return valuesOf(c.mode == GameMode::Endless ? c.before : mark,
                  c.mode == GameMode::TwoMinutes ? c.before : mark,
                  c.mode == GameMode::ScoreAttack ? c.before : fastMark);
}

TEST_P(RankingInsert, SortsIntoTheListAndSavesWhenItEnters) {
  const InsertCase& c = GetParam();
  const RankingValues stored = fileFor(c);
  writeBytes(file_, validFile(stored));
  RankingTable table(screen_, writer_, messages_, file_.string());
  table.loadRanking();

  table.insertResult(c.mode, c.value);

  EXPECT_EQ(table.entries(c.mode), c.after);
  EXPECT_EQ(table.spare(c.mode), c.spare);
  for (GameMode other : {GameMode::Endless, GameMode::TwoMinutes, GameMode::ScoreAttack}) {
    if (other == c.mode) continue;
    List expected{};
    for (int i = 0; i < 5; ++i) expected[i] = stored[static_cast<int>(other) * 5 + i];
    EXPECT_EQ(table.entries(other), expected) << "list " << static_cast<int>(other);
  }

  // An entered result is on disk at once; otherwise the file is untouched.
  RankingValues onDisk{};
  ASSERT_TRUE(decodeRankingFile(readBytes(file_), onDisk));
  RankingValues expected = stored;
  for (int i = 0; i < 5; ++i) expected[static_cast<int>(c.mode) * 5 + i] = c.after[i];
  EXPECT_EQ(onDisk, expected);
  EXPECT_TRUE(messages_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RankingInsert, ::testing::ValuesIn(InsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RankingInsertFlow = RankingFixture;

TEST_F(RankingInsertFlow, NoResultEnteredWritesNoFile) {
  RankingTable table(screen_, writer_, messages_, file_.string());
  table.loadRanking();
  table.insertResult(GameMode::Endless, 0);
  table.insertResult(GameMode::ScoreAttack, 86400);
  EXPECT_FALSE(std::filesystem::exists(file_));

  table.insertResult(GameMode::Endless, 5);
  RankingValues onDisk{};
  ASSERT_TRUE(decodeRankingFile(readBytes(file_), onDisk));
  EXPECT_EQ(onDisk, valuesOf({5, 0, 0, 0, 0}, Zeros, Untimed));
}

TEST_F(RankingInsertFlow, UnsortedFileIsShownAsStoredUntilTheNextInsertion) {
  const List shuffled = {10, 30, 20, 50, 40};
  const List shuffledTimes = {300, 100, 500, 200, 400};
  writeBytes(file_, validFile(valuesOf(shuffled, shuffled, shuffledTimes)));
  RankingTable table(screen_, writer_, messages_, file_.string());
  table.loadRanking();
  EXPECT_EQ(table.entries(GameMode::Endless), shuffled);
  EXPECT_EQ(table.entries(GameMode::ScoreAttack), shuffledTimes);

  // Even a result that does not enter sorts the whole list of its mode.
  table.insertResult(GameMode::Endless, 0);
  EXPECT_EQ(table.entries(GameMode::Endless), (List{50, 40, 30, 20, 10}));
  EXPECT_EQ(table.spare(GameMode::Endless), 0);
  table.insertResult(GameMode::ScoreAttack, 250);
  EXPECT_EQ(table.entries(GameMode::ScoreAttack), (List{100, 200, 250, 300, 400}));
  EXPECT_EQ(table.spare(GameMode::ScoreAttack), 500);
  EXPECT_EQ(table.entries(GameMode::TwoMinutes), shuffled);

  RankingTable reloaded(screen_, writer_, messages_, file_.string());
  reloaded.loadRanking();
  EXPECT_EQ(reloaded.entries(GameMode::Endless), (List{50, 40, 30, 20, 10}));
  EXPECT_EQ(reloaded.entries(GameMode::TwoMinutes), shuffled);
}

}  // namespace
}  // namespace pelundario::testing_ranking
