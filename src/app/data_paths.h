// Where the game's files are: the folder that holds img/ and bgm/, the
// ranking.dat that goes with it and the settings file. A game folder (the
// working directory or the executable's own folder) keeps its ranking beside
// its data, as a build tree or a portable copy always has; an installed game
// keeps it in the user's data folder.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pelundario {

// Where the data was found, in the order the folders are searched.
enum class DataOrigin { WorkingFolder, ExecutableFolder, InstalledFolder, ConfiguredFolder, None };

// What the search needs to know of the machine.
struct DataSearch {
  std::string workingFolder;     // absolute, only for messages; may be empty
  std::string executableFolder;  // empty: unknown, so that folder and ../share are skipped
  std::string configuredFolder;  // compiled in at configure time; may be empty
  std::string xdgDataHome;       // the environment's values, empty when unset
  std::string xdgConfigHome;
  std::string home;
};

struct DataPaths {
  DataOrigin origin = DataOrigin::None;
  // Empty for the working folder: the files are then opened by the same
  // relative names as always.
  std::string dataFolder;
  std::string rankingFile;            // empty when no home folder is known for it
  std::string settingsFile;           // empty when no home folder is known for it
  std::vector<std::string> searched;  // each folder looked at, in order, as shown to the user
  bool found() const { return origin != DataOrigin::None; }
};

// holdsData(folder) tells whether folder holds both img/ and bgm/; the
// working folder is asked as "".
DataPaths findDataPaths(const DataSearch& search,
                        const std::function<bool(const std::string&)>& holdsData);

// The search on this machine, through the platform layer.
DataPaths locateDataPaths();

// What to tell about data that is nowhere, on one line naming the folders
// searched (stderr puts "pelundario: " before it).
std::string dataNotFoundMessage(const DataPaths& paths);
// The lines --help prints about the files in use.
std::string dataPathsText(const DataPaths& paths);

// The local path of a data file named as the game names it ("img\parts.bmp")
// in folder ("": the working folder, so the path stays relative).
std::string dataFile(const std::string& folder, const std::string& gameName);

}  // namespace pelundario
