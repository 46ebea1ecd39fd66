// Pelundario in the browser. The page (page.js) passes the command line:
// none for a game ("--demo" to start with the demo games), "--replay FILE"
// for a replay played in real time, or
// "--headless --replay FILE --trace FILE ..." for the fast replay that
// writes what `pelundario --headless` writes. The page calls back through
// the pelundario_* functions with the handle it was given at the start.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "app/data_paths.h"
#include "app/options.h"
#include "app/run/replay.h"
#include "app/startup.h"
#include "app/web/web_replay_run.h"
#include "app/web/web_shell.h"
#include "platform/web/web_page.h"
#include "platform/web/web_storage.h"

using pelundario::WebShell;

extern "C" {

void pelundario_page_left(WebShell* shell) {
  shell->pageLeft();
}

void pelundario_page_entered(WebShell* shell) {
  shell->pageEntered();
}

void pelundario_page_hidden(WebShell* shell, int hidden) {
  shell->setHidden(hidden != 0);
}

void pelundario_pad_removed(WebShell* shell) {
  shell->padRemoved();
}

void pelundario_fullscreen_changed(WebShell* shell, int on) {
  shell->fullscreenChanged(on != 0);
}

void pelundario_page_closing(WebShell* shell) {
  shell->close();
}

// The touch buttons: direction bits, button values, the options key.
void pelundario_touch_held(WebShell* shell, int mask, int buttons, int options) {
  shell->touchHeld(
      pelundario::platform::TouchSample{mask, static_cast<uint32_t>(buttons), options != 0});
}

void pelundario_picture_tapped(WebShell* shell, int x, int y) {
  shell->pictureTapped(x, y);
}

// With --record FILE: the recording so far, written to FILE.
int pelundario_save_recording(WebShell* shell) {
  return shell->saveRecording() ? 1 : 0;
}

const char* pelundario_state_line(WebShell* shell) {
  return shell->stateLine();
}

// page.js reads the record at these offsets.
static_assert(offsetof(pelundario::FrameTimes, count) == 0);
static_assert(offsetof(pelundario::FrameTimes, framesRun) == 4);
static_assert(offsetof(pelundario::FrameTimes, ms) == 8);
static_assert(pelundario::FrameTimes::Capacity == 4096);

const pelundario::FrameTimes* pelundario_frame_times(WebShell* shell) {
  return &shell->frameTimes();
}

}  // extern "C"

int main(int argc, char** argv) {
  using namespace pelundario;
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  Replay replay;
  std::string error;
  if (!parseOptions(args, options, error) ||
      (!options.replay.empty() && !Replay::load(options.replay, replay, error))) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    platform::replayFinished(0, error.c_str());
    return 2;
  }
  // Both live as long as the page: the browser calls them back after main
  // has returned, and nothing outlives them.
  if (options.headless) {
    // Nothing stored: a replay runs the same for everyone.
    (new WebReplayRun(options, replay))->start();
    return 0;
  }
  // Before anything reads them: the ranking and settings of earlier visits,
  // and every language the browser asks for.
  platform::restoreStoredFiles();
  platform::takeBrowserLanguages();
  const DataPaths paths = locateDataPaths();
  std::vector<std::string> warnings;
  const RunFiles files = runFilesFor(options, paths, warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "pelundario: %s\n", w.c_str());
  (new WebShell(options, replay, files))->start();
  return 0;
}
