// Sorting a result into a list: who enters, where equal results go, what
// drops into the spare slot, that an entered result is saved at once, and
// that copies of the game sharing a folder keep each other's results.
#include <array>
#include <memory>
#include <string>
#include <thread>

#include "ranking_fixture.h"

namespace pelundario::testing_ranking {
namespace {

using List = std::array<int32_t, 5>;

// Lists run best first: highest score first in Endless and TwoMinutes, shortest time first in
// ScoreAttack. A table loaded without a file starts with zeros in the score lists.
constexpr List Zeros = {0, 0, 0, 0, 0};
// The time list starts with a large value instead of zero: shorter is better there, so a zero
// would outrank every real time.
constexpr List Untimed = {86400, 86400, 86400, 86400, 86400};
constexpr List Scores = {50, 40, 30, 20, 10};
constexpr List Times = {100, 200, 300, 400, 500};

// before and value are the input, after and spare the expected outcome. The spare slot takes
// whichever value finds no place: inserting 11 into Scores pushes out 10, so the spare is 10,
// while -1 into Zeros is itself turned away and the spare is -1.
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

// The cases sit at the edges of the rule that a value must beat an entry to stand above it.
// Against Scores, 10 only ties the fifth place and stays out, 11 enters; a 30 goes under the
// existing 30 and pushes 10 out. Against Untimed, 86399 enters and 86400 does not.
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

// RankingFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RankingInsert : public RankingFixture, public ::testing::WithParamInterface<InsertCase> {};

// The other two lists are filled with marks so that a case touching the
// wrong list shows.
RankingValues fileFor(const InsertCase& c) {
  // Each mark is sorted the way its kind of list is, falling for scores and rising for times.
  const List mark = {7, 6, 5, 4, 3};
  const List fastMark = {3, 4, 5, 6, 7};
  return valuesOf(c.mode == GameMode::Endless ? c.before : mark,
                  c.mode == GameMode::TwoMinutes ? c.before : mark,
                  c.mode == GameMode::ScoreAttack ? c.before : fastMark);
}

TEST_P(RankingInsert, SortsIntoTheListAndSavesWhenItEnters) {
  const InsertCase& c = GetParam();
  const RankingValues stored = fileFor(c);
  // The file has to be there before loadRanking, which takes the starting lists from it.
  writeBytes(file_, validFile(stored));
  RankingTable table(screen_, writer_, messages_, file_.string());
  table.loadRanking();

  table.insertResult(c.mode, c.value);

  EXPECT_EQ(table.entries(c.mode), c.after);
  EXPECT_EQ(table.spare(c.mode), c.spare);
  for (GameMode other : {GameMode::Endless, GameMode::TwoMinutes, GameMode::ScoreAttack}) {
    if (other == c.mode) continue;
    List expected{};
    // The mode's number picks its stretch of five in the file, so the enum order must match the
    // order valuesOf uses: list 2 covers values 10 to 14.
    for (int i = 0; i < 5; ++i) expected[i] = stored[static_cast<int>(other) * 5 + i];
    EXPECT_EQ(table.entries(other), expected) << "list " << static_cast<int>(other);
  }

  // An entered result is on disk at once; otherwise the file is untouched.
  RankingValues onDisk{};
  // Stops the test here if the file does not decode, since the comparison below would mean
  // nothing.
  ASSERT_TRUE(decodeRankingFile(readBytes(file_), onDisk));
  RankingValues expected = stored;
  // For a value that stayed out, after equals before, so the expected file is the stored one.
  for (int i = 0; i < 5; ++i) expected[static_cast<int>(c.mode) * 5 + i] = c.after[i];
  EXPECT_EQ(onDisk, expected);
  EXPECT_TRUE(messages_.shown.empty());
}

// gtest builds test names from these, so each case name must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RankingInsert, ::testing::ValuesIn(InsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RankingInsertFlow = RankingFixture;

TEST_F(RankingInsertFlow, NoResultEnteredWritesNoFile) {
  RankingTable table(screen_, writer_, messages_, file_.string());
  table.loadRanking();
  table.insertResult(GameMode::Endless, 0);
  table.insertResult(GameMode::ScoreAttack, 86400);
  EXPECT_FALSE(std::filesystem::exists(file_));

  // The first result that enters creates the file, with the untouched lists written at their
  // defaults.
  table.insertResult(GameMode::Endless, 5);
  RankingValues onDisk{};
  ASSERT_TRUE(decodeRankingFile(readBytes(file_), onDisk));
  EXPECT_EQ(onDisk, valuesOf({5, 0, 0, 0, 0}, Zeros, Untimed));
}

// Two copies of the game in one folder, each saving its own results: none
// may be lost, whoever saves last, and no result may count twice.
TEST_F(RankingInsertFlow, CopiesSharingAFolderKeepEachOthersResults) {
  RankingTable first(screen_, writer_, messages_, file_.string());
  RankingTable second(screen_, writer_, messages_, file_.string());
  // Both load before any file exists, so neither starts out knowing the other's results.
  first.loadRanking();
  second.loadRanking();

  first.insertResult(GameMode::Endless, 300);
  // second has not seen the 300 in its own list; its save has to take that in from the file
  // instead of overwriting it.
  second.insertResult(GameMode::Endless, 500);
  second.insertResult(GameMode::ScoreAttack, 90);
  first.insertResult(GameMode::Endless, 300);  // equal: the older one stays above
  // Nothing new has been entered since the last saves, so these must not add a result again: a
  // third 300 in the list would show it.
  first.saveRanking();
  second.saveRanking();  // the shutdown save of each copy

  RankingTable reloaded(screen_, writer_, messages_, file_.string());
  reloaded.loadRanking();
  EXPECT_EQ(reloaded.entries(GameMode::Endless), (List{500, 300, 300, 0, 0}));
  EXPECT_EQ(reloaded.entries(GameMode::ScoreAttack), (List{90, 86400, 86400, 86400, 86400}));
  EXPECT_EQ(first.entries(GameMode::Endless), reloaded.entries(GameMode::Endless))
      << "a save shows what the other copy saved";
  EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(RankingInsertFlow, ConcurrentSavesLoseNothing) {
  // As many copies as a list has places, so every result fits and a lost one leaves a zero at the
  // end.
  constexpr int Copies = 5;
  std::vector<std::unique_ptr<RankingTable>> tables;
  for (int i = 0; i < Copies; ++i) {
    tables.push_back(std::make_unique<RankingTable>(screen_, writer_, messages_, file_.string()));
    tables.back()->loadRanking();
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < Copies; ++i) {
    // i is captured by value because the loop changes it while the threads run; tables is shared
    // by reference and outlives them through the join.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 20; ++round) tables[i]->saveRanking();
      // Inserting saves as well, so each copy saves up to 41 times, with its result arriving in
      // the middle of the others' saves.
      tables[i]->insertResult(GameMode::TwoMinutes, 100 * (i + 1));
      for (int round = 0; round < 20; ++round) tables[i]->saveRanking();
    });
  }
  for (std::thread& t : threads) t.join();
  RankingTable reloaded(screen_, writer_, messages_, file_.string());
  reloaded.loadRanking();
  EXPECT_EQ(reloaded.entries(GameMode::TwoMinutes), (List{500, 400, 300, 200, 100}));
  // No temporary file may be left behind by the competing saves.
  EXPECT_TRUE(strayFiles().empty());
}

TEST_F(RankingInsertFlow, AFailedSaveKeepsItsResultsForTheNextOne) {
  std::filesystem::create_directory(file_);  // rename cannot replace a folder
  RankingTable table(screen_, writer_, messages_, file_.string());
  ::testing::internal::CaptureStderr();
  table.loadRanking();
  // The save made by this insert fails and reports through the message box, but 70 stays in the
  // table.
  table.insertResult(GameMode::Endless, 70);
  EXPECT_EQ(messages_.shown, std::vector<std::string>{"death"});
  // Clears the path so that the next saves can succeed.
  std::filesystem::remove(file_);
  RankingTable other(screen_, writer_, messages_, file_.string());
  other.loadRanking();
  other.insertResult(GameMode::Endless, 80);
  // Has to merge the held 70 with the 80 now on disk. A failure would be reported on stderr, so
  // the missing word there shows that it worked.
  table.saveRanking(SaveFailureNotice::Stderr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("death"), std::string::npos)
      << "the second save went through";
  RankingTable reloaded(screen_, writer_, messages_, file_.string());
  reloaded.loadRanking();
  EXPECT_EQ(reloaded.entries(GameMode::Endless), (List{80, 70, 0, 0, 0}));
  // Still only the box from the first failure.
  EXPECT_EQ(messages_.shown.size(), 1u);
}

TEST_F(RankingInsertFlow, AShutdownSaveThatFailsSaysSoOnStderrOnly) {
  std::filesystem::create_directory(file_);
  RankingTable table(screen_, writer_, messages_, file_.string());
  ::testing::internal::CaptureStderr();
  table.loadRanking();
  // No result was entered, yet the shutdown save still attempts the write and so meets the folder
  // in its way.
  table.saveRanking(SaveFailureNotice::Stderr);
  // Ends the capture, so the text is kept for both the check and its failure output.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(messages_.shown.empty()) << "no box that a logout would wait on";
  EXPECT_NE(err.find("death"), std::string::npos) << err;
}

}  // namespace
}  // namespace pelundario::testing_ranking
