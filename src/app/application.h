// The windowed game: the SDL platform and sound device, the game objects in
// their start-up order, the window, and the event loop that runs a frame
// whenever no event is pending and otherwise waits until the next frame is
// due. Closing the window (or SIGINT / SIGTERM) saves the ranking and ends.
#pragma once

#include "app/options.h"
#include "app/replay.h"

namespace pelundario {

class Application {
 public:
  // replay: played back instead of the keyboard when not empty.
  Application(const Options& options, const Replay& replay);
  // Exit code: 0 after a normal close, and when the window cannot be made;
  // 2 (after one line on stderr) in a build without SDL.
  int run();

 private:
  const Options& options_;
  const Replay& replay_;
};

}  // namespace pelundario
