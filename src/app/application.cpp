#include "app/application.h"

#include <cstdio>

#include "app/event_loop.h"
#include "app/game.h"
#include "app/input_recorder.h"
#include "app/replay_input.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_sound_device.h"

namespace pelundario {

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

  EventLoop loop(sdl, game);
  loop.setBeforeFrame([&](uint64_t frame) { replayInput.setFrame(frame); });
  // Without --record nothing is kept: a long session must not grow.
  if (!options_.record.empty())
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
