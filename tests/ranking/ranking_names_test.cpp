// ranking-names.txt: its lines, the names a player may have, and how the
// table keeps names beside ranking.dat's results when copies share a folder.
#include "ranking/ranking_names.h"

#include <gtest/gtest.h>

#include <string>

#include "ranking_fixture.h"

namespace pelundario::testing_ranking {
namespace {

using List = std::array<int32_t, 5>;

TEST(RankingNames, EachLineStandsOrFallsOnItsOwn) {
  struct Case {
    const char* line;
    bool kept;
  };
  const Case Cases[] = {
      {"endless 15230 1 2027-01-02 Ana", true},
      {"120sec 900 1 2027-01-02 Ana Maria", true},  // a space inside the name
      {"5000pts 75 1 - ", true},                    // no date, no name
      {"endless 15230 6 2027-01-02 José", true},    // an accented letter
      {"endless 15230 7 2027-01-02 Ana", false},    // no such level
      {"endless 15230 0 2027-01-02 Ana", false},
      {"tetris 15230 1 2027-01-02 Ana", false},
      {"endless 15x30 1 2027-01-02 Ana", false},
      {"endless 99999999999 1 2027-01-02 Ana", false},  // beyond 32 bits
      {"endless 15230 1 02-01-2027 Ana", false},
      {"endless 15230 1 2027-01-02 Ana\x1b[2J", false},  // a terminal's escape
      {"endless 15230 1 2027-01-02 Ana/../x", false},
      {"endless 15230 1 2027-01-02 ABCDEFGHIJK", false},  // eleven letters
      {"endless 15230 1 2027-01-02 \xc3", false},         // cut UTF-8
      {"endless 15230 1 2027-01-02 ¿Ana?", false},        // punctuation is no letter
  };
  for (const Case& c : Cases) {
    const std::string text = std::string("# comment\n\n") + c.line + "\r\n";
    EXPECT_EQ(parseNamesFile(text).size(), c.kept ? 1u : 0u) << c.line;
  }
}

TEST(RankingNames, RenderedLinesReadBackTheSame) {
  const std::vector<NamedResult> results = {
      {GameMode::Endless, 15230, {"Ana Maria", 3, "2027-01-02"}},
      {GameMode::TwoMinutes, 900, {"", 1, ""}},
      {GameMode::ScoreAttack, 75, {"Jürgen", 1, "2026-12-31"}},
  };
  EXPECT_EQ(parseNamesFile(renderNamesFile(results)), results);
}

TEST(RankingNames, ALoginNameBecomesAPlayerName) {
  const std::pair<const char*, const char*> Cases[] = {
      {"José María", "José María"},
      {"O'Brien", "OBrien"},
      {"Christopher Columbus", "Christophe"},
      {"  ", ""},
      {"a\tb\nc", "abc"},
      {"Zoë-Ann.", "Zoë-Ann."},
  };
  for (auto [login, name] : Cases) {
    EXPECT_EQ(cleanPlayerName(login), name) << login;
    EXPECT_TRUE(validPlayerName(cleanPlayerName(login))) << login;
  }
}

class RankingNamesFile : public RankingFixture {
 protected:
  std::filesystem::path names() const { return dir_ / "ranking-names.txt"; }
  std::string namesText() const {
    const std::vector<uint8_t> bytes = readBytes(names());
    return {bytes.begin(), bytes.end()};
  }
  static std::string nameAt(const RankingTable& table, GameMode mode, int place) {
    const auto& note = table.note(mode, place);
    return note ? note->name : "(none)";
  }
};

// Two copies of the game in one folder: each result keeps its own name, in
// the order of its value, and ranking.dat stays exactly 64 bytes.
TEST_F(RankingNamesFile, CopiesSharingAFolderKeepEachOthersNames) {
  RankingTable first(screen_, writer_, messages_, file_.string());
  RankingTable second(screen_, writer_, messages_, file_.string());
  first.loadRanking();
  second.loadRanking();
  EXPECT_TRUE(first.insertResult(GameMode::Endless, 300, {"Ana", 1, "2027-01-01"}));
  EXPECT_TRUE(second.insertResult(GameMode::Endless, 500, {"Bo", 3, "2027-01-02"}));
  EXPECT_TRUE(second.insertResult(GameMode::Endless, 300, {"Cy", 1, "2027-01-03"}));
  EXPECT_FALSE(second.insertResult(GameMode::Endless, 0, {"Dee", 1, "2027-01-03"}));
  first.saveRanking();
  second.saveRanking();

  RankingTable reloaded(screen_, writer_, messages_, file_.string());
  reloaded.loadRanking();
  EXPECT_EQ(reloaded.entries(GameMode::Endless), (List{500, 300, 300, 0, 0}));
  // The older 300 (Ana's, saved first) stays above the newer one.
  EXPECT_EQ(nameAt(reloaded, GameMode::Endless, 0), "Bo");
  EXPECT_EQ(nameAt(reloaded, GameMode::Endless, 1), "Ana");
  EXPECT_EQ(nameAt(reloaded, GameMode::Endless, 2), "Cy");
  EXPECT_EQ(nameAt(reloaded, GameMode::Endless, 3), "(none)");
  EXPECT_EQ(reloaded.note(GameMode::Endless, 0)->startLevel, 3);
  EXPECT_EQ(readBytes(file_).size(), RankingFileSize);
  EXPECT_NE(namesText().find("endless 500 3 2027-01-02 Bo\n"), std::string::npos) << namesText();
  EXPECT_TRUE(strayFiles().empty());
}

// A table saved by a copy without names, and one whose names file is
// damaged or far too large: the results stand, with no names beside them,
// and the next result's name is kept.
TEST_F(RankingNamesFile, ResultsWithoutALineShowNoName) {
  struct Case {
    const char* what;
    std::string names;  // "" : no names file
  };
  const Case Cases[] = {
      {"no names file", ""},
      {"a damaged file", std::string("\x00\xff garbage\nendless x y\n", 23)},
      {"a file far too large", std::string(MaxNamesFileBytes + 1, '#')},
      {"lines of results no longer in the table", "endless 123 1 2027-01-01 Gone\n"},
  };
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(names());
    writeBytes(file_, validFile(valuesOf({900, 800, 0, 0, 0}, {0, 0, 0, 0, 0},
                                         {86400, 86400, 86400, 86400, 86400})));
    if (!c.names.empty()) writeBytes(names(), {c.names.begin(), c.names.end()});
    RankingTable table(screen_, writer_, messages_, file_.string());
    table.loadRanking();
    EXPECT_EQ(table.entries(GameMode::Endless), (List{900, 800, 0, 0, 0}));
    EXPECT_EQ(nameAt(table, GameMode::Endless, 0), "(none)");
    table.insertResult(GameMode::Endless, 850, {"Eva", 1, "2027-01-02"});
    EXPECT_EQ(nameAt(table, GameMode::Endless, 1), "Eva");
    EXPECT_EQ(namesText(), renderNamesFile({{GameMode::Endless, 850, {"Eva", 1, "2027-01-02"}}}));
  }
}

// A table kept in memory (a demo's) reads and writes no names file either.
TEST_F(RankingNamesFile, AMemoryTableWritesNoNames) {
  RankingTable table(screen_, writer_, messages_, "");
  table.loadRanking();
  EXPECT_TRUE(table.insertResult(GameMode::Endless, 100, {"Ana", 1, ""}));
  EXPECT_FALSE(table.keepsResults());
  EXPECT_FALSE(std::filesystem::exists(names()));
}

}  // namespace
}  // namespace pelundario::testing_ranking
