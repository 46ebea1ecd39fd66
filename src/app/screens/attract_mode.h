// The attract mode: after half a minute on the title screen with nothing
// held, the game plays one of its recorded demo games (one per mode, in
// turn) on a second instance of the game core, until any key or button;
// then the title returns as it was, its song started again. Only a windowed
// run at the keyboard turns it on: headless runs, replays and recordings
// never see it, so every replay plays and records as before.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/screens/demo_game.h"
#include "app/run/replay.h"
#include "app/song_texts.h"
#include "core/frame_input.h"
#include "core/game_state.h"
#include "gfx/screen.h"
#include "synth/audio_output.h"

namespace pelundario {

constexpr int AttractIdleFrames = 30 * 60;  // frames: 30 s of the 60 fps clock

// The recorded demo games, one per mode, in the order they take turns.
constexpr std::array<const char*, 3> DemoFiles = {
    "demo\\endless.replay",
    "demo\\two_minutes.replay",
    "demo\\score_attack.replay",
};
// The state each demo's own piece generator starts in: every demo deals its
// own pieces, none of them the player's first game (state 1). A recording
// is made from the same state, so it replays the game it recorded.
constexpr std::array<uint32_t, DemoFiles.size()> DemoDeals = {0x2545F491u, 0x9E3779B9u,
                                                              0x7F4A7C15u};

// Counts the title frames in a row on which nothing was held.
class IdleRule {
 public:
  // After the state step of a frame that ran stateRun with input: true on
  // the frame that completes AttractIdleFrames such frames, which starts
  // the count again. Any other state, or anything held, starts it again.
  bool countFrame(GameState stateRun, const FrameInput& input);
  void restart() { idleFrames_ = 0; }
  int idleFrames() const { return idleFrames_; }

 private:
  int idleFrames_ = 0;
};

class AttractMode {
 public:
  // dataFolder: where demo/ is, beside img/ and bgm/ ("": the working folder).
  // catalog: the player's language, for the demo's title and label.
  AttractMode(GameFlow& flow, Screen& screen, AudioOutput& audio, SongTexts& songs,
              const Catalog& catalog, std::string dataFolder = {});
  AttractMode(const AttractMode&) = delete;
  AttractMode& operator=(const AttractMode&) = delete;

  // Off until the shell turns it on.
  void enable() { enabled_ = true; }
  // The next title frame starts a demo, without the idle wait.
  void startAtOnce() { startAtOnce_ = true; }
  // Replaces the demo files with these recordings (tests, other data).
  void useRecordings(std::array<Replay, DemoFiles.size()> recordings);

  // A key or button went down, even one that the game does not read: it
  // ends a demo and restarts the idle count at the next frame.
  void notePress() { pressed_ = true; }

  bool playing() const { return demo_.has_value(); }
  // How many of the next frames cannot start a demo while nothing is held.
  int framesBeforeDemo() const;
  // After every ordinary frame: counts it and starts a demo when one is due.
  void afterFrame(GameState stateRun, const FrameInput& input);
  // A frame while a demo plays, with the player's own sample of the frame:
  // anything held ends the demo; so does the end of its recording. When it
  // ends, the title is entered again from the next frame.
  void demoFrame(const FrameInput& input);

  const DemoGame* demo() const { return demo_ ? &*demo_ : nullptr; }

 private:
  // Loads and starts the next demo that will play; false when none will.
  bool startDemo();
  void endDemo();

  GameFlow& flow_;
  Screen& screen_;
  AudioOutput& audio_;
  SongTexts& songs_;
  const Catalog& catalog_;
  std::string dataFolder_;
  IdleRule idle_;
  std::array<Replay, DemoFiles.size()> recordings_{};
  bool recordingsLoaded_ = false;  // read once, when the first demo is due
  std::optional<DemoGame> demo_;
  size_t nextDemo_ = 0;
  bool enabled_ = false;
  bool startAtOnce_ = false;
  bool pressed_ = false;
};

}  // namespace pelundario
