// The puzzle's per-frame work, far below the 16 ms frame: a whole play frame
// (drawing skipped, no pictures loaded) and its two heaviest field passes.
#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "game/puzzle.h"
#include "game/versus_match.h"
#include "gfx/screen.h"
#include "input/input_state.h"
#include "music/sound_requests.h"
#include "platform/platform.h"

namespace pelundario {
namespace {

class NoDisplay : public platform::Display {
 public:
  void present(const uint32_t*) override {}
};

class DownHeld : public platform::InputDevice {
 public:
  bool keyHeld(platform::Key key) override { return key == platform::Key::Down; }
  platform::JoystickSample readJoystick() override { return {}; }
};

struct Rig {
  GameFlow flow;
  SilentSound sound;
  NoDisplay display;
  Screen screen{display};
  DownHeld device;
  InputState input;
  Puzzle puzzle;
  // A frame as the shell runs it: one sample, then the play frame.
  void playFrame() {
    playSoloFrame(puzzle, flow, screen, sound,
                  input.sampleInput(DirectionMode::FourWay, readInputDevice(device)));
  }
};

// Kinds 1..6 so that no three equal cells line up.
void fillWithoutLines(Playfield& field) {
  for (int row = 0; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      field.setCell(column, row, static_cast<CellCode>((column + 2 * row) % 6 + 1));
    }
  }
}

void BM_PlayFrame(benchmark::State& state) {
  Rig rig;
  rig.puzzle.resetGame();
  for (auto _ : state) {
    rig.playFrame();
    if (rig.flow.gameState != GameState::Playing) {
      rig.flow.setGameState(GameState::Playing);
      rig.puzzle.resetGame();
    }
  }
}
BENCHMARK(BM_PlayFrame);

void BM_FindMatchesOnAFullField(benchmark::State& state) {
  Rig rig;
  fillWithoutLines(rig.puzzle.playfield());
  for (auto _ : state) benchmark::DoNotOptimize(rig.puzzle.playfield().findMatches());
}
BENCHMARK(BM_FindMatchesOnAFullField);

void BM_GravityPassOnAFullField(benchmark::State& state) {
  Rig rig;
  fillWithoutLines(rig.puzzle.playfield());
  for (auto _ : state) benchmark::DoNotOptimize(rig.puzzle.playfield().applyGravityStep());
}
BENCHMARK(BM_GravityPassOnAFullField);

// A versus frame's rules, with both players holding down so that rounds end
// and new ones start; and copying a whole match, as a search or a rollback
// does for every position it tries.
void BM_VersusStep(benchmark::State& state) {
  VersusMatch match;
  match.start(1);
  FrameInput drop;
  drop.directionMask = MaskDown;
  drop.direction = DirectionCode::Down;
  drop.previousDirection = DirectionCode::Down;
  for (auto _ : state) {
    match.step({drop, drop}, false);
    if (match.phase() == VersusPhase::MatchOver) match.start(1);
  }
}
BENCHMARK(BM_VersusStep);

void BM_CopyVersusMatch(benchmark::State& state) {
  VersusMatch match;
  match.start(1);
  for (auto _ : state) {
    VersusMatch copy = match;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyVersusMatch);

}  // namespace
}  // namespace pelundario
