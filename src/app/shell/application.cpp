#include "app/shell/application.h"

#include <cstdio>
#include <cstdlib>

#include "app/data_paths.h"
#include "app/shell/event_loop.h"
#include "app/game.h"
#include "app/run/input_recorder.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_sound_device.h"

namespace pelundario {

void showStartupError(const std::string& text) {
  platform::showErrorBox(text.c_str());
}

int Application::run() {
  // The file's settings with the command line's on top; the game writes
  // them back when its options screen is left.
  GameSettings run = windowSettings(files_, options_);
  // A replay says the level its games start at; a recording writes it.
  if (!options_.replay.empty()) run.settings.startLevel = replay_.startLevel();
  const Settings settings = run.settings;
  platform::SdlPlatform sdl;
  platform::SdlSoundDevice soundDevice;
  platform::FileWriter fileWriter;
  InputRecorder recorder;
  recorder.setStartLevel(settings.startLevel);

  // The player's own controller mappings sit beside the settings file.
  if (!files_.settingsFile.empty()) {
    sdl.addControllerMappings(platform::folderOf(files_.settingsFile) + "/gamecontrollerdb.txt");
  }
  Game game(PlatformServices{sdl, sdl, sdl, sdl, fileWriter, &soundDevice, netLinks_}, files_.game,
            run);
  // A replay plays its frames; then the keyboard and joystick take over.
  if (!options_.replay.empty()) game.feedReplay(&replay_);
  // A recorded --versus run is a versus run from its first frame, its
  // setup screen joined from the keyboard's halves alone, whose columns its
  // lines hold; so the recording replays as it was played. Without a
  // recording --versus just opens the setup screen, where pads join too.
  // Against the computer the match starts at once, the one player at the
  // keys and pad of the one-player game.
  const bool againstComputer = options_.versus && options_.computer;
  const bool recordedVersus = options_.versus && !options_.record.empty() && !againstComputer;
  const bool versus = recordedVersus || againstComputer || replay_.versus();
  const bool throughSetup = recordedVersus || replay_.throughSetup();
  game.setVersusRun(versus, throughSetup);
  if (options_.computer) game.setComputerOpponent(*options_.computer);
  if (versus) recorder.startVersus(throughSetup);
  // A one-player recording has no columns for a second player: versus
  // cannot be opened from its title.
  if (!options_.record.empty() && !versus) game.allowVersusEntry(false);
  // A demo would put frames into a replay or a recording that its playback
  // does not have; only a run at the keyboard shows them.
  if (options_.replay.empty() && options_.record.empty() && !versus) game.attract().enable();
  if (options_.demo) game.attract().startAtOnce();
  if (options_.versus && !recordedVersus && !againstComputer) game.openVersusAtStart();
  // Online play from the setup screen, in a session at the keyboard: a
  // replay or a recording holds no other machine's input.
  if (options_.replay.empty() && options_.record.empty() && !versus)
    game.offerOnline(OnlineOffer::Offered);
  if (!sdl.createWindow(dataFile(files_.game.dataFolder, "img\\icon.bmp"), settings.windowScale,
                        settings.fullscreen)) {
    return 0;
  }
  game.openWindow();
  const bool online = onlineLink_ != nullptr;
  if (online) {
    std::string error;
    if (!game.startOnline(*onlineLink_, onlineSide_, onlineHosting_, onlineLines_, options_.record, error)) {
      std::fprintf(stderr, "pelundario: %s\n", error.c_str());
      game.closeWindow();
      sdl.destroyWindow();
      return 2;
    }
  }

  EventLoop loop(sdl, game);
  // Without --record nothing is kept: a long session must not grow.
  // An online match records its confirmed frames itself.
  if (!options_.record.empty() && !online)
    loop.setAfterFrame(
        [&](uint64_t) { recorder.recordFrame(game.input(), game.shellKey(), game.secondInput()); });
  loop.run();
  // Closing the window, a quit signal or Ctrl+Q in a match: the other side
  // hears of it at once.
  game.leaveOnline();
  game.closeOnlineLink();

  // The command line's --scale, --fullscreen and --window are the next
  // run's defaults too (the game itself keeps what changed while it ran).
  if (game.settings() != files_.settings.settings()) game.saveSettings();
  game.closeWindow();
  sdl.destroyWindow();
  int exitCode = 0;
  if (game.online()) {
    std::string error;
    if (!game.finishOnline(error)) {
      std::fprintf(stderr, "pelundario: %s\n", error.c_str());
      exitCode = 1;
    }
  } else if (!options_.record.empty() && !online && !recorder.save(options_.record, fileWriter)) {
    std::fprintf(stderr, "pelundario: cannot write replay %s\n", options_.record.c_str());
    exitCode = 1;
  }
  if (!game.stopSound()) {
    // The sound device is still in its open and may never come back from
    // it (a sound server that does not answer). Everything is saved; the
    // process ends here instead of destroying what the open still uses.
    std::fflush(nullptr);
    std::_Exit(exitCode);
  }
  return exitCode;
}

}  // namespace pelundario
