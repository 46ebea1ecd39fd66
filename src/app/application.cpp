/*
 * Joins the SDL window, sound and file services to one game, runs the event loop until it returns,
 * then saves the recorded input if a path was given.
 */
#include "app/application.h"

#include <cstdio>

#include "app/event_loop.h"
#include "app/game.h"
#include "app/input_recorder.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_sound_device.h"

namespace pelundario {

Application::Application(const Options& options, const Replay& replay)
    : options_(options), replay_(replay) {}

int Application::run() {
  platform::SdlPlatform sdl;
  platform::SdlSoundDevice soundDevice;
  platform::FileWriter fileWriter;
  InputRecorder recorder;

  // The services are declared before the game that refers to them, so they are destroyed after it.
  Game game(PlatformServices{sdl, sdl, sdl, sdl, fileWriter, &soundDevice});
  // A replay plays its frames; then the keyboard and joystick take over.
  if (!options_.replay.empty()) game.feedReplay(&replay_);
  if (!sdl.createWindow(0, false)) return 0;
  game.openWindow();

  EventLoop loop(sdl, game);
  // Every frame is recorded whether or not a path was given; options_.record only decides, after
  // the loop, whether it is written.
  loop.setAfterFrame([&](uint64_t) { recorder.recordFrame(game.input()); });
  loop.run();

  game.closeWindow();
  sdl.destroyWindow();
  int exitCode = 0;
  if (!options_.record.empty() && !recorder.save(options_.record, fileWriter)) {
    std::fprintf(stderr, "pelundario: cannot write replay %s\n", options_.record.c_str());
    exitCode = 1;
  }
  return exitCode;
}

}  // namespace pelundario
