// The game without a window: frames back to back on a virtual clock that
// follows the frame schedule, input from a replay, sound rendered in
// lock-step after each frame, and the optional trace, screenshot, sound
// file and recording. Used by `pelundario --headless` and by the tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/run/input_recorder.h"
#include "app/run/replay.h"
#include "platform/headless/headless_platform.h"
#include "synth/wav_writer.h"

namespace pelundario {

struct HeadlessOutputs {
  std::string trace;
  std::string screenshot;
  std::string wav;
  std::string record;
  // The frames the run is meant to last; the WAV header is written for them
  // at once (and patched if the run ends early).
  uint64_t plannedFrames = 0;
};

class HeadlessRun {
 public:
  // writer: nullptr for the real file layer; tests pass one that fails.
  // files: where the data and ranking.dat are (default: the working folder).
  // display: nullptr to keep the frames in memory only; the browser shows
  // them on its canvas as they run. settings: the player's, and the file
  // they are written to when the options screen is left (none by default,
  // so every run is the same). links: what the versus setup's online rows
  // would open, once offered (tests of them; none by default).
  explicit HeadlessRun(Replay replay, platform::FileWriter* writer = nullptr,
                       const GameFiles& files = {}, platform::Display* display = nullptr,
                       GameSettings settings = {}, NetLinks* links = nullptr);
  ~HeadlessRun();
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  // Checks that every output file can be created, then opens the trace file
  // and the WAV file, which then takes the sound block by block as it is
  // mixed. False with a one-line message when one of them cannot be
  // created; nothing has been written then.
  bool setOutputs(const HeadlessOutputs& outputs, std::string& error);

  // The seed the match of a versus run is dealt from, in place of the
  // replay's, and the recording's "seed" line; before the first frame (an
  // online match learns it from the host's hello).
  void setVersusSeed(uint32_t seed);

  // Frames of sound that a run of frames renders in lock-step (what its WAV
  // file holds).
  static uint64_t soundFramesFor(uint64_t frames);

  // Runs the next frame of the schedule with its replayed input, renders
  // the sound up to its time and writes its trace line. False when a quit
  // signal arrived instead, or the player quit on the options screen; the
  // caller then closes.
  bool runFrame();
  // The same with the input given here instead of the replay's.
  bool runFrame(ReplayFrame input);
  // Runs frames until count have run in all, or a quit signal.
  void runFrames(uint64_t count);
  // Shuts down as a closed window does (the ranking is saved), then writes
  // the screenshot, the sound file and the recording. False with a message
  // when one of those cannot be written. Runs once.
  bool close(std::string& error);

  Game& game() { return *game_; }
  platform::HeadlessPlatform& platform() { return platform_; }
  uint64_t framesRun() const { return game_->framesRun(); }
  // What has been recorded: nothing unless a recording was asked for.
  const Replay& recorded() const { return recorder_.replay(); }

 private:
  Replay replay_;
  platform::HeadlessPlatform platform_;
  platform::FileWriter defaultWriter_;
  std::unique_ptr<Game> game_;
  InputRecorder recorder_;
  HeadlessOutputs outputs_;
  std::FILE* trace_ = nullptr;
  WavFileWriter wav_;
  bool closed_ = false;
};

// The whole headless command: load the replay, run, write. Exit code.
struct Options;
struct RunFiles;
int runHeadless(const Options& options, const RunFiles& files);

}  // namespace pelundario
