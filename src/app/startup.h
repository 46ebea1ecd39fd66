// What a run of the game settles before it starts: where the data, the
// ranking and the settings are, and the settings themselves with the
// command line's choices on top.
#pragma once

#include <string>
#include <vector>

#include "app/data_paths.h"
#include "app/game.h"
#include "app/options.h"
#include "app/settings.h"

namespace pelundario {

struct RunFiles {
  GameFiles game;            // the data folder and ranking.dat
  std::string settingsFile;  // empty: the run keeps no settings
  SettingsFile settings;     // as read; rewritten from here
};

// The settings file a run reads: --settings FILE, else the user's own in a
// window and none headless, so that a replay runs the same for everyone.
std::string settingsFileFor(const Options& options, const DataPaths& paths);

// The files of a run whose data was found; warnings about the settings
// file are added, one line each.
RunFiles runFilesFor(const Options& options, const DataPaths& paths,
                     std::vector<std::string>& warnings);

// The file's settings with --scale, --fullscreen and --window on top.
Settings settingsWithOptions(Settings settings, const Options& options);

// What a run at a window plays with: settingsWithOptions, the login's name
// and the system's languages.
GameSettings windowSettings(const RunFiles& files, const Options& options);

}  // namespace pelundario
