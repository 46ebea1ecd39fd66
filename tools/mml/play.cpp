// pelundario-mml play: a song on the sound device, until Ctrl-C or until
// every channel has ended.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "offline_render.h"
#include "platform/sdl/sdl_sound_device.h"
#include "subcommand.h"

namespace pelundario::mml {

namespace {

constexpr const char* PlayUsage =
    "usage: pelundario-mml play SONG.mml\n"
    "Plays the song on the default sound device until Ctrl-C, or until every\n"
    "channel has ended.\n";

constexpr long PollMs = 20;
// Once every channel has ended, the last blocks mixed still have to reach
// the speaker: the block being handed over and SDL's own buffer.
constexpr long DrainMs = 3 * platform::BlockFrames * 1000L / platform::SampleRate + 50;

bool anyChannelPlaying(AudioOutput& out) {
  for (int i = 0; i < ChannelCount; ++i) {
    if (out.isChannelPlaying(i)) return true;
  }
  return false;
}

// Waits up to ms for one of the blocked signals; true when one arrived.
bool waitForSignal(const sigset_t& signals, long ms) {
  const timespec timeout{ms / 1000, (ms % 1000) * 1000000L};
  return sigtimedwait(&signals, nullptr, &timeout) > 0;
}

}  // namespace

int runPlay(int argc, char** argv) {
  const char* song = nullptr;
  for (int i = 0; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0) {
      std::fputs(PlayUsage, stdout);
      return 0;
    }
    if (arg[0] == '-' && arg[1] != '\0') return fail("unknown option", arg);
    if (song != nullptr) return fail("play takes exactly one SONG file", arg);
    song = arg;
  }
  if (song == nullptr) return fail("play needs a SONG file (try play --help)");
  std::vector<uint8_t> data;
  if (!readSong(song, data)) return ExitUsage;

  // Ctrl-C and SIGTERM are taken with sigtimedwait, not a handler: blocked
  // before any thread starts, so every thread inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  auto engine = std::make_unique<SoundEngine>();
  platform::SdlSoundDevice device;
  AudioOutput out(*engine, &device);
  out.startAudio();
  if (!out.renderThreadRunning()) return fail("cannot open the sound device");
  out.playSong(data.data(), data.size());

  bool interrupted = false;
  while (!interrupted && anyChannelPlaying(out)) interrupted = waitForSignal(signals, PollMs);
  if (!interrupted) waitForSignal(signals, DrainMs);
  out.stopAudio();
  return 0;
}

}  // namespace pelundario::mml
