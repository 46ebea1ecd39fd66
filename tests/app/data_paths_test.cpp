// Where the data, the ranking and the settings are found, for every place
// the data may be and every state of the environment, on a machine made of
// a set of folders that hold img/ and bgm/.
#include "app/data_paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace pelundario {
namespace {

// One imagined machine and the result expected from it. An empty dataFolder is ambiguous, as it
// stands both for the working folder and for nothing found; origin tells the two apart. An empty
// rankingFile or settingsFile means there is nowhere to keep that file.
struct PathCase {
  const char* name;
  std::set<std::string> withData;  // folders holding img/ and bgm/; "" is the working folder
  DataSearch search;
  DataOrigin origin;
  const char* dataFolder;
  const char* rankingFile;
  const char* settingsFile;
  // Folders in the order they were looked at, ending with the one that had the data. The working
  // folder is listed by its full path here, although the search asks for it as "".
  std::vector<std::string> searched;
};

// Builds the search input with a fixed working folder and compiled-in folder. exe is the folder
// holding the program, not the program file, and an empty string means the value is unknown or
// unset. The braces fill DataSearch by position, so the order must match its fields.
DataSearch machine(std::string exe, std::string xdgData = "", std::string xdgConfig = "",
                   std::string home = "/home/ana") {
  return {"/home/ana/games",  std::move(exe),       "/usr/local/share/pelundario",
          std::move(xdgData), std::move(xdgConfig), std::move(home)};
}

// The full search order: working folder, program folder, the share folder beside the program
// folder, then the compiled-in one. From /usr/bin the third is /usr/bin/../share/pelundario,
// written as /usr/share/pelundario.
const std::vector<std::string> AllFour = {"/home/ana/games", "/usr/bin", "/usr/share/pelundario",
                                          "/usr/local/share/pelundario"};

// Where an installed game keeps the player's files when the base folders
// are not set, and what it looks at to find its data from /usr/bin.
constexpr const char* HomeRanking = "/home/ana/.local/share/pelundario/ranking.dat";
constexpr const char* HomeSettings = "/home/ana/.config/pelundario/settings.ini";
// Stops at the third folder because the data is found there, so the compiled-in folder is not
// looked at.
const std::vector<std::string> InstalledSearch = {"/home/ana/games", "/usr/bin",
                                                  "/usr/share/pelundario"};

class DataSearchTable : public ::testing::TestWithParam<PathCase> {};

TEST_P(DataSearchTable, FindsTheFirstFolderWithTheDataAndPlacesTheRanking) {
  const PathCase& c = GetParam();
  std::vector<std::string> asked;
  // Stands in for the disk: it answers from withData and records each question, so the test can
  // tell a folder that was really looked at from one that was merely listed.
  const DataPaths paths = findDataPaths(c.search, [&](const std::string& folder) {
    asked.push_back(folder);
    return c.withData.count(folder) > 0;
  });
  EXPECT_EQ(paths.origin, c.origin);
  EXPECT_EQ(paths.found(), c.origin != DataOrigin::None);
  EXPECT_EQ(paths.dataFolder, c.dataFolder);
  EXPECT_EQ(paths.rankingFile, c.rankingFile);
  EXPECT_EQ(paths.settingsFile, c.settingsFile);
  EXPECT_EQ(paths.searched, c.searched);
  // Only the counts are compared, since the working folder is asked for as "" but listed as
  // /home/ana/games.
  EXPECT_EQ(asked.size(), paths.searched.size()) << "one look per folder, none after a find";
}

// Several cases put data in more than one folder, so that the order decides: WorkingFolderFirst
// has it in three places and stops after one look. The ranking stays with the data when that is
// the working or program folder, and otherwise goes to the player's data folder; the settings go
// to the configuration folder whichever folder wins. Trailing slashes must not leak into results:
// /usr/games/ is listed as /usr/games, and /conf/ana/ gives /conf/ana/pelundario/settings.ini.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSearchTable,
    ::testing::Values(
        // A game folder run from inside: the relative names of old.
        PathCase{"WorkingFolderFirst",
                 {"", "/usr/bin", "/usr/share/pelundario"},
                 machine("/usr/bin"),
                 DataOrigin::WorkingFolder,
                 "",
                 "ranking.dat",
                 HomeSettings,
                 {"/home/ana/games"}},
        PathCase{"ExecutableFolderKeepsItsRankingBesideIt",
                 {"/opt/pelundario", "/usr/local/share/pelundario"},
                 machine("/opt/pelundario"),
                 DataOrigin::ExecutableFolder,
                 "/opt/pelundario",
                 "/opt/pelundario/ranking.dat",
                 HomeSettings,
                 {"/home/ana/games", "/opt/pelundario"}},
        PathCase{"InstalledBesideTheProgram",
                 {"/usr/share/pelundario", "/usr/local/share/pelundario"},
                 machine("/usr/bin"),
                 DataOrigin::InstalledFolder,
                 "/usr/share/pelundario",
                 HomeRanking,
                 HomeSettings,
                 InstalledSearch},
        PathCase{"InstalledWithTheBaseFoldersSet",
                 {"/usr/share/pelundario"},
                 machine("/usr/bin", "/data/ana", "/conf/ana/"),
                 DataOrigin::InstalledFolder,
                 "/usr/share/pelundario",
                 "/data/ana/pelundario/ranking.dat",
                 "/conf/ana/pelundario/settings.ini",
                 InstalledSearch},
        // The base-directory rule: relative values are ignored.
        PathCase{"RelativeBaseFoldersAreIgnored",
                 {"/usr/share/pelundario"},
                 machine("/usr/bin", "data", "conf"),
                 DataOrigin::InstalledFolder,
                 "/usr/share/pelundario",
                 HomeRanking,
                 HomeSettings,
                 InstalledSearch},
        PathCase{"ProgramInASubfolderOfThePrefix",
                 {"/usr/share/pelundario"},
                 machine("/usr/games/"),
                 DataOrigin::InstalledFolder,
                 "/usr/share/pelundario",
                 HomeRanking,
                 HomeSettings,
                 {"/home/ana/games", "/usr/games", "/usr/share/pelundario"}},
        PathCase{"CompiledInFolderLast",
                 {"/usr/local/share/pelundario"},
                 machine("/usr/bin"),
                 DataOrigin::ConfiguredFolder,
                 "/usr/local/share/pelundario",
                 HomeRanking,
                 HomeSettings,
                 AllFour},
        // /usr/local/bin/../share/pelundario is the compiled-in folder: looked at once.
        PathCase{"SameFolderLookedAtOnce",
                 {},
                 machine("/usr/local/bin"),
                 DataOrigin::None,
                 "",
                 "",
                 HomeSettings,
                 {"/home/ana/games", "/usr/local/bin", "/usr/local/share/pelundario"}},
        PathCase{"NowhereNamesEveryFolder",
                 {"/somewhere/else"},
                 machine("/usr/bin"),
                 DataOrigin::None,
                 "",
                 "",
                 HomeSettings,
                 AllFour},
        PathCase{"UnknownExecutableSkipsItsTwoFolders",
                 {"/usr/local/share/pelundario"},
                 machine(""),
                 DataOrigin::ConfiguredFolder,
                 "/usr/local/share/pelundario",
                 HomeRanking,
                 HomeSettings,
                 {"/home/ana/games", "/usr/local/share/pelundario"}},
        // With nowhere to keep it, the ranking has no file (and cannot be saved).
        PathCase{"NoHomeFolder",
                 {"/usr/share/pelundario"},
                 machine("/usr/bin", "", "", ""),
                 DataOrigin::InstalledFolder,
                 "/usr/share/pelundario",
                 "",
                 "",
                 InstalledSearch},
        PathCase{"GameFolderNeedsNoHome",
                 {"/opt/p"},
                 machine("/opt/p", "", "", ""),
                 DataOrigin::ExecutableFolder,
                 "/opt/p",
                 "/opt/p/ranking.dat",
                 "",
                 {"/home/ana/games", "/opt/p"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataSearchMessages, NotFoundIsOneLineNamingEveryFolderAndHelpShowsThePaths) {
  // A probe that refuses every folder drives the search through all four, so the message has the
  // whole list to name.
  const DataPaths none =
      findDataPaths(machine("/usr/bin"), [](const std::string&) { return false; });
  const std::string message = dataNotFoundMessage(none);
  EXPECT_EQ(message.find('\n'), std::string::npos);
  for (const std::string& folder : AllFour) EXPECT_NE(message.find(folder), std::string::npos);
  // Even with no data found, the help text has to name the folders searched; the last one is
  // checked as a sample.
  EXPECT_NE(dataPathsText(none).find(AllFour.back()), std::string::npos);

  // Here the probe accepts only the third folder, giving an installed game whose ranking and
  // settings fall back to the home folder. The text is compared whole, so spacing and line ends
  // count too.
  const DataPaths installed = findDataPaths(
      machine("/usr/bin"), [](const std::string& f) { return f == "/usr/share/pelundario"; });
  EXPECT_EQ(dataPathsText(installed),
            "Files in use:\n"
            "  data      /usr/share/pelundario\n"
            "  ranking   /home/ana/.local/share/pelundario/ranking.dat\n"
            "  settings  /home/ana/.config/pelundario/settings.ini\n");
}

TEST(DataSearchFiles, DataFilesAreJoinedInTheLocalForm) {
  // Names come in with backslashes and leave with slashes. An empty folder must add no separator,
  // or the relative name would turn into /img/parts.bmp at the root.
  EXPECT_EQ(dataFile("", "img\\parts.bmp"), "img/parts.bmp");
  EXPECT_EQ(dataFile("/usr/share/pelundario", "bgm\\main.mml"),
            "/usr/share/pelundario/bgm/main.mml");
  // The root already ends in a slash, so joining must not add a second one and give
  // //img/icon.bmp.
  EXPECT_EQ(dataFile("/", "img\\icon.bmp"), "/img/icon.bmp");
}

}  // namespace
}  // namespace pelundario
