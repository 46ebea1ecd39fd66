/*
 * Settles the files and settings of a run in two steps: runFilesFor finds and reads them, then
 * windowSettings lays the command line's choices over a copy, so the settings as read stay free of
 * those choices.
 */
#include "app/startup.h"

namespace pelundario {

std::string settingsFileFor(const Options& options, const DataPaths& paths) {
  if (!options.settings.empty()) return options.settings;
  return options.headless ? std::string() : paths.settingsFile;
}

RunFiles runFilesFor(const Options& options, const DataPaths& paths,
                     std::vector<std::string>& warnings) {
  RunFiles files;
  files.game.dataFolder = paths.dataFolder;
  files.game.rankingFile = paths.rankingFile;
  files.settingsFile = settingsFileFor(options, paths);
  // An empty name skips the read, leaving the default settings and adding no warning.
  if (!files.settingsFile.empty()) files.settings = loadSettingsFile(files.settingsFile, warnings);
  return files;
}

GameSettings windowSettings(const RunFiles& files, const Options& options) {
  GameSettings run{settingsWithOptions(files.settings.settings(), options),
                   files.settingsFile,
                   files.settings,
                   platform::preferredLanguages(),
                   {}};
  run.loginName = cleanPlayerName(platform::loginName());
  return run;
}

Settings settingsWithOptions(Settings settings, const Options& options) {
  // Only options actually given replace the file's values; an explicit false for fullscreen still
  // counts.
  if (options.scale) settings.windowScale = *options.scale;
  if (options.fullscreen) settings.fullscreen = *options.fullscreen;
  return settings;
}

}  // namespace pelundario
