#include "app/application.h"

#include <cstdio>

#include "app/game.h"
#include "app/input_recorder.h"
#include "app/replay_input.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_sound_device.h"

namespace pelundario {

namespace {

enum class Handled { Idle, Busy, Quit };

Handled handleEvent(platform::Event event, Game& game) {
  switch (event) {
    case platform::Event::None:
      return Handled::Idle;
    case platform::Event::Quit:
      return Handled::Quit;
    case platform::Event::Repaint:
      // The system lost the picture: show the back buffer as it stands.
      game.screen().presentBackBuffer();
      return Handled::Busy;
    case platform::Event::Other:
      return Handled::Busy;
  }
  return Handled::Busy;
}

}  // namespace

Application::Application(const Options& options, const Replay& replay)
    : options_(options), replay_(replay) {}

int Application::run() {
  platform::SdlPlatform sdl;
  platform::SdlSoundDevice soundDevice;
  platform::FileWriter fileWriter;
  ReplayInput replayInput(replay_, sdl);
  const bool replaying = !options_.replay.empty();
  platform::InputDevice& input = replaying ? static_cast<platform::InputDevice&>(replayInput) : sdl;
  InputRecorder recorder;

  Game game(PlatformServices{sdl, input, sdl, sdl, fileWriter, &soundDevice});
  if (!sdl.createWindow()) return 0;
  game.openWindow();

  bool running = true;
  while (running) {
    Handled handled = handleEvent(sdl.pollEvent(), game);
    if (handled == Handled::Idle) {
      replayInput.setFrame(game.framesRun() + 1);
      if (game.frameTick()) {
        recorder.recordFrame(game.input());
        continue;
      }
      // Nothing to do until the next frame falls due or an event arrives.
      handled = handleEvent(sdl.waitEvent(game.msUntilNextFrame()), game);
    }
    running = handled != Handled::Quit;
  }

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
