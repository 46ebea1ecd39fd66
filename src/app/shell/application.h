// The windowed game: the SDL platform and sound device, the game objects in
// their start-up order, the window, and the event loop that runs a frame
// whenever no event is pending and otherwise waits until the next frame is
// due. Closing the window (or SIGINT / SIGTERM) saves the ranking and ends.
#pragma once

#include <string>

#include "app/options.h"
#include "app/run/replay.h"
#include "app/settings.h"
#include "app/startup.h"

namespace pelundario {

class Application {
 public:
  // replay: played back instead of the keyboard when not empty; files:
  // where the data, the ranking and the settings are.
  Application(const Options& options, const Replay& replay, const RunFiles& files)
      : options_(options), replay_(replay), files_(files) {}
  // Exit code: 0 after a normal close, and when the window cannot be made;
  // 2 (after one line on stderr) in a build without SDL.
  int run();

 private:
  const Options& options_;
  const Replay& replay_;
  RunFiles files_;
};

// Shows a start-up error in a message box when a display allows one (the
// caller has already printed it on stderr).
void showStartupError(const std::string& text);

}  // namespace pelundario
