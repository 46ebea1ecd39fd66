// The parts of the shell that need no window, shared by the windowed game
// and a build without SDL: the settings in force and their file.
#include "app/application.h"

namespace pelundario {

Application::Application(const Options& options, const Replay& replay, const RunFiles& files)
    : options_(options),
      replay_(replay),
      files_(files),
      settings_(settingsWithOptions(files.settings.settings(), options)) {}

}  // namespace pelundario
