/*
 * Decides which folder the game's data is read from and where the ranking and settings files go.
 * locateDataPaths gathers the machine's folders and environment values, and findDataPaths tries
 * the candidate folders in order until its callback accepts one. The path rules touch the file
 * system only through that callback. The text functions then turn the result into messages,
 * relying on the searched list being filled in the order of the tries.
 */
#include "app/data_paths.h"

#include <filesystem>

#include "platform/platform.h"

#ifndef PELUNDARIO_DATA_DIR
#define PELUNDARIO_DATA_DIR ""
#endif

namespace pelundario {

namespace {

constexpr const char* AppFolder = "pelundario";
constexpr const char* RankingName = "ranking.dat";
constexpr const char* SettingsName = "settings.ini";

std::string joined(const std::string& folder, const std::string& name) {
  // An empty folder must give the bare name: adding a slash would turn "img" into "/img", at the
  // file system's root.
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// "/usr/games/../share/pelundario" as "/usr/share/pelundario". The
// executable's folder comes with its links resolved, so ".." is safe to
// take away by text.
std::string normalised(const std::string& path) {
  std::string text = std::filesystem::path(path).lexically_normal().string();
  // Normalising "/usr/games/.." leaves "/usr/", so the slash is dropped to let equal folders
  // compare equal as text. The size test keeps the root "/" whole.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The base-directory rule: a value that is not an absolute path is ignored.
std::string baseFolder(const std::string& value, const std::string& home, const char* fallback) {
  // A relative value falls through to the home folder, so home "/home/u" with ".config" gives
  // "/home/u/.config". An empty result means that no such folder is known.
  if (!value.empty() && value.front() == '/') return value;
  if (home.empty()) return {};
  return joined(home, fallback);
}

}  // namespace

DataPaths findDataPaths(const DataSearch& search,
                        const std::function<bool(const std::string&)>& holdsData) {
  DataPaths paths;
  const std::string dataHome = baseFolder(search.xdgDataHome, search.home, ".local/share");
  const std::string configHome = baseFolder(search.xdgConfigHome, search.home, ".config");
  // Set before the search, so the settings path is known even when no data is found.
  if (!configHome.empty()) paths.settingsFile = joined(joined(configHome, AppFolder), SettingsName);

  struct Candidate {
    DataOrigin origin;
    std::string folder;  // as opened; "" is the working folder
    std::string shown;
  };
  std::vector<Candidate> candidates;
  candidates.push_back(
      {DataOrigin::WorkingFolder, "", search.workingFolder.empty() ? "." : search.workingFolder});
  if (!search.executableFolder.empty()) {
    const std::string exe = normalised(search.executableFolder);
    candidates.push_back({DataOrigin::ExecutableFolder, exe, exe});
    const std::string installed = normalised(joined(exe, "../share/pelundario"));
    candidates.push_back({DataOrigin::InstalledFolder, installed, installed});
  }
  if (!search.configuredFolder.empty()) {
    const std::string configured = normalised(search.configuredFolder);
    candidates.push_back({DataOrigin::ConfiguredFolder, configured, configured});
  }

  for (const Candidate& c : candidates) {
    bool seen = false;
    // Started from its own folder, the game has the same path as working and executable folder.
    // The first entry wins, so the folder is asked once, listed once and keeps its relative form.
    for (const std::string& s : paths.searched) seen = seen || s == c.shown;
    if (seen) continue;
    paths.searched.push_back(c.shown);
    if (!holdsData(c.folder)) continue;
    paths.origin = c.origin;
    paths.dataFolder = c.folder;
    const bool gameFolder =
        c.origin == DataOrigin::WorkingFolder || c.origin == DataOrigin::ExecutableFolder;
    // The working folder gives plain "ranking.dat", while an installed game gets something like
    // "/home/u/.local/share/pelundario/ranking.dat". With no data home the path stays empty.
    if (gameFolder) {
      paths.rankingFile = joined(c.folder, RankingName);
    } else if (!dataHome.empty()) {
      paths.rankingFile = joined(joined(dataHome, AppFolder), RankingName);
    }
    return paths;
  }
  // Nothing matched: origin is still None, and searched holds each distinct folder for the
  // message.
  return paths;
}

DataPaths locateDataPaths() {
  DataSearch search;
  search.workingFolder = platform::workingFolder();
  search.executableFolder = platform::executableFolder();
  search.configuredFolder = PELUNDARIO_DATA_DIR;
  search.xdgDataHome = platform::environmentValue("XDG_DATA_HOME");
  search.xdgConfigHome = platform::environmentValue("XDG_CONFIG_HOME");
  search.home = platform::homeFolder();
  return findDataPaths(search, [](const std::string& folder) {
    return platform::isFolder(joined(folder, "img")) && platform::isFolder(joined(folder, "bgm"));
  });
}

std::string dataNotFoundMessage(const DataPaths& paths) {
  std::string text = "cannot find the game's img/ and bgm/ folders; searched";
  for (size_t i = 0; i < paths.searched.size(); ++i) {
    text += (i == 0 ? " " : ", ") + paths.searched[i];
  }
  return text;
}

std::string dataPathsText(const DataPaths& paths) {
  auto orNone = [](const std::string& path, const char* why) {
    return path.empty() ? std::string("(none: ") + why + ")" : path;
  };
  std::string data;
  switch (paths.origin) {
    case DataOrigin::WorkingFolder:
      // dataFolder is empty for this origin, so the name comes from searched, whose first entry is
      // the working folder.
      data = paths.searched.front() + " (the working directory)";
      break;
    case DataOrigin::None:
      data = dataNotFoundMessage(paths);
      break;
    default:
      data = paths.dataFolder;
      break;
  }
  std::string text = "Files in use:\n";
  text += "  data      " + data + "\n";
  // An empty ranking path has two causes: the search failed, or it succeeded outside a game folder
  // with no data home known.
  text += "  ranking   " + orNone(paths.rankingFile, paths.found() ? "no home folder" : "no data") +
          "\n";
  text += "  settings  " + orNone(paths.settingsFile, "not read") + "\n";
  return text;
}

std::string dataFile(const std::string& folder, const std::string& gameName) {
  // Only the game's name is converted; the folder is already a local path.
  return joined(folder, platform::nativePath(gameName));
}

}  // namespace pelundario
