// Drives a whole game in process, frame by frame, with input chosen by the
// test: the headless run without a replay file.
#pragma once

#include <cstring>
#include <functional>
#include <string>

#include "app/run/headless_run.h"
#include "app/run/replay.h"
#include "app/run/trace.h"
#include "core/game_state.h"
#include "input/input_state.h"
#include "support/edit_match.h"

namespace pelundario::testing {

class GameDriver {
 public:
  explicit GameDriver(platform::FileWriter* writer = nullptr, GameSettings settings = {},
                      Replay replay = {})
      : run_(std::move(replay), writer, {}, nullptr, std::move(settings)) {}

  void hold(int frames, int mask, int buttons) {
    for (int i = 0; i < frames; ++i) run_.runFrame(ReplayFrame{mask, buttons});
  }
  // One frame with the input, one with nothing held.
  void press(int buttons) {
    hold(1, 0, buttons);
    hold(1, 0, 0);
  }
  void tap(int mask) {
    hold(1, mask, 0);
    hold(1, 0, 0);
  }
  // Runs frames with nothing held until done() or limit frames; false on the limit.
  bool runUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      hold(1, 0, 0);
    }
    return done();
  }
  bool runUntilState(GameState s, int limit) {
    return runUntil([&] { return state() == s; }, limit);
  }
  // Loading, then the first title frame.
  void toTitle() {
    runUntilState(GameState::Title, 5);
    hold(1, 0, 0);
  }
  // From the title: moves the cursor to row and chooses it. For a game,
  // returns when the next frame is the first play frame.
  void choose(int row) {
    while (flow().selectedMode < row) tap(MaskDown);
    while (flow().selectedMode > row) tap(MaskUp);
    press(ButtonDecide);
    if (row < 3) runUntilState(GameState::Playing, 5);
  }
  // Plays with nothing held until the game ends.
  bool playToEnd(int limit = 60 * 60 * 10) {
    return runUntil([&] { return state() == GameState::GameOver || state() == GameState::Finish; },
                    limit);
  }

  // Changes some variables of the match at once, to set up a position.
  template <class Change>
  void edit(Change change) {
    test::editMatch(run_.game().puzzle().match(), change);
  }

  GameState state() { return flow().gameState; }
  GameFlow& flow() { return run_.game().flow(); }
  Game& game() { return run_.game(); }
  HeadlessRun& run() { return run_; }
  uint64_t frame() const { return run_.framesRun(); }

 private:
  HeadlessRun run_;
};

// The trace line of the frame just run, without its frame number, so frames
// of two runs that differ only in where they stand can be compared.
inline std::string traceWithoutFrame(GameDriver& d) {
  char line[TraceLineCapacity];
  const size_t n = formatTraceLine(d.game(), 0, line);
  return std::string(line, n).substr(std::strlen("{\"frame\":0"));
}

}  // namespace pelundario::testing
