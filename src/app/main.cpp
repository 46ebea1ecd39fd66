// Pelundario: the command line, the search for the data, then the windowed
// or the headless game.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/application.h"
#include "app/run/arena_command.h"
#include "app/data_paths.h"
#include "app/run/headless_run.h"
#include "app/run/online_command.h"
#include "app/options.h"
#include "app/run/replay.h"
#include "platform/platform.h"
#include "app/startup.h"
#ifdef PELUNDARIO_ONLINE
#include "platform/enet/enet_transport.h"
#endif

#ifndef PELUNDARIO_VERSION
#define PELUNDARIO_VERSION "unknown"
#endif

int main(int argc, char** argv) {
  using namespace pelundario;
  const std::vector<std::string> args(argv + 1, argv + argc);
  Options options;
  std::string error;
  // Parsing comes before any file is looked for, so a bad command ends here with status 2.
  if (!parseOptions(args, options, error)) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    return 2;
  }
  if (options.version) {
    std::printf("pelundario %s\n", PELUNDARIO_VERSION);
    return 0;
  }
  // The arena plays on the match core alone: no data, no files.
  if (options.arena) return runArenaCommand(options);
  DataPaths paths = locateDataPaths();
  // Settled before the help is printed, because the help lists the paths in use.
  paths.settingsFile = settingsFileFor(options, paths);
  if (options.help) {
    const std::string text = usageText() + "\n" + dataPathsText(paths);
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  // Comes after --help, --version and --arena, so those work without the data.
  if (!paths.found()) {
    const std::string message = dataNotFoundMessage(paths);
    std::fprintf(stderr, "pelundario: %s\n", message.c_str());
    if (!options.headless) showStartupError(message);
    return 1;
  }
  // An output written over the replay being played would lose the replay.
  if (!options.replay.empty()) {
    // Checked ahead of the split into online, headless and windowed runs, so it covers them all.
    // The replay is still untouched at this point.
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--trace", &options.trace},
        {"--screenshot", &options.screenshot},
        {"--wav", &options.wav},
        {"--record", &options.record}};
    for (const auto& [option, file] : outputs) {
      if (!file->empty() && platform::sameFile(*file, options.replay)) {
        std::fprintf(stderr, "pelundario: %s %s is the replay being played; not overwriting it\n",
                     option, file->c_str());
        return 2;
      }
    }
  }
  std::vector<std::string> warnings;
  RunFiles files = runFilesFor(options, paths, warnings);
  // Warnings do not stop the run; they are printed and it goes on.
  for (const std::string& w : warnings) std::fprintf(stderr, "pelundario: %s\n", w.c_str());
  // Must precede the plain headless branch: --host with --headless would otherwise be played by
  // runHeadless, without the other player.
  if (options.host || !options.join.empty()) {
#ifdef PELUNDARIO_ONLINE
    if (options.headless) return runOnlineCommand(options, files);
    return runOnlineWindow(options, files);
#else
    std::fprintf(stderr, "pelundario: this build has no online play (it was built without ENet)\n");
    return 2;
#endif
  }
  if (options.headless) return runHeadless(options, files);

  // Stays as constructed when no --replay is given.
  Replay replay;
  if (!options.replay.empty() && !Replay::load(options.replay, replay, error)) {
    std::fprintf(stderr, "pelundario: %s\n", error.c_str());
    return 2;
  }
  // parseOptions can only see that some replay was named. Whether it is a versus one is known only
  // after loading, so the rule is completed here.
  if (options.computer && !options.versus && !replay.versus()) {
    std::fprintf(stderr, "pelundario: --computer needs --versus or a versus replay\n");
    return 2;
  }
  // Checked before the window opens: a recording that could not be written
  // at the end would cost the whole session.
  if (!options.record.empty() && !platform::canCreateFile(options.record)) {
    std::fprintf(stderr, "pelundario: cannot create replay %s\n", options.record.c_str());
    return 2;
  }
  Application application(options, replay, files);
#ifdef PELUNDARIO_ONLINE
  platform::EnetLinks links;
  application.setNetLinks(&links);
#endif
  // The window's result becomes the exit status of the program.
  return application.run();
}
