// Plays whole games headless with a simple greedy player and writes them as
// regression replays: NAME.replay (the input) and NAME.expected (the trace
// line of the last frame). Run it again only when a change of the game is
// meant to change these games; the replay test then checks the new files.
// Usage: pelundario_replay_bot OUTPUT-DIR   (working directory: the game's)
#include <cstdio>
#include <fstream>
#include <string>

#include "app/headless_run.h"
#include "app/trace.h"
#include "game/cell_code.h"
#include "input/input_state.h"

namespace pelundario {
namespace {

struct Placement {
  int column = 3;
  int rotation = 0;  // 0: satellite above the pivot, 1: to its right
};

class Bot {
 public:
  Bot(HeadlessRun& run, bool softDrop) : run_(run), softDrop_(softDrop) {}

  // One frame of play input; every press is followed by a frame of release.
  ReplayFrame nextInput() {
    const MatchVariables& pair = run_.game().puzzle().match().vars();
    if (pair.pairPhase != PairPhase::Control) {
      planned_ = false;
      return {};
    }
    if (!planned_) {
      target_ = choose();
      planned_ = true;
      steps_ = 0;
    }
    if (released_ == false) {
      released_ = true;
      return {};
    }
    ++steps_;
    if (steps_ < 40) {
      if (pair.rotation != target_.rotation) return press({0, ButtonSecond});
      if (pair.pivotColumn > target_.column) return press({MaskLeft, 0});
      if (pair.pivotColumn < target_.column) return press({MaskRight, 0});
    }
    return softDrop_ ? ReplayFrame{MaskDown, 0} : ReplayFrame{};
  }

 private:
  ReplayFrame press(ReplayFrame f) {
    released_ = false;
    return f;
  }

  int height(int column) const {
    Playfield& field = run_.game().puzzle().playfield();
    int row = 0;
    while (row < PlayfieldRows && field.cellAt(column, row) == Empty) ++row;
    return PlayfieldRows - row;
  }

  // Lines of three through (column, row) of kind in the field plus the two
  // placed cells.
  int linesThrough(int column, int row, CellCode kind, const int (&placed)[2][3]) const {
    Playfield& field = run_.game().puzzle().playfield();
    auto at = [&](int c, int r) -> CellCode {
      for (const auto& p : placed) {
        if (p[0] == c && p[1] == r) return static_cast<CellCode>(p[2]);
      }
      return field.cellAt(c, r);
    };
    static constexpr int Directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    int lines = 0;
    for (const auto& d : Directions) {
      int run = 1;
      for (int s = 1; at(column + d[0] * s, row + d[1] * s) == kind; ++s) ++run;
      for (int s = 1; at(column - d[0] * s, row - d[1] * s) == kind; ++s) ++run;
      if (run >= 3) ++lines;
    }
    return lines;
  }

  Placement choose() const {
    const MatchVariables& pair = run_.game().puzzle().match().vars();
    Placement best;
    int bestValue = -1000000;
    for (int rotation = 0; rotation < 2; ++rotation) {
      for (int column = 0; column < PlayfieldColumns - rotation; ++column) {
        int placed[2][3];
        int top = 0;
        if (rotation == 0) {
          const int row = PlayfieldRows - height(column) - 1;
          placed[0][0] = column, placed[0][1] = row, placed[0][2] = pair.pivotKind;
          placed[1][0] = column, placed[1][1] = row - 1, placed[1][2] = pair.satelliteKind;
          top = height(column) + 2;
        } else {
          const int rowA = PlayfieldRows - height(column) - 1;
          const int rowB = PlayfieldRows - height(column + 1) - 1;
          placed[0][0] = column, placed[0][1] = rowA, placed[0][2] = pair.pivotKind;
          placed[1][0] = column + 1, placed[1][1] = rowB, placed[1][2] = pair.satelliteKind;
          top = std::max(height(column), height(column + 1)) + 1;
        }
        if (placed[0][1] < 2 || placed[1][1] < 2) continue;  // would reach the spawn rows
        const int lines = linesThrough(placed[0][0], placed[0][1], pair.pivotKind, placed) +
                          linesThrough(placed[1][0], placed[1][1], pair.satelliteKind, placed);
        const int value = lines * 100 - top * 10 - std::abs(column - 3);
        if (value > bestValue) {
          bestValue = value;
          best = {column, rotation};
        }
      }
    }
    return best;
  }

  HeadlessRun& run_;
  bool softDrop_;
  bool planned_ = false;
  bool released_ = true;
  int steps_ = 0;
  Placement target_;
};

struct GamePlan {
  const char* name;
  int row;  // title menu row
  bool softDrop;
};

constexpr GamePlan Plans[] = {
    {"endless", 0, true},
    {"two_minutes", 1, false},
    {"score_attack", 2, true},
};

constexpr int FrameLimit = 60 * 60 * 30;  // frames

bool play(const GamePlan& plan, const std::string& outDir) {
  // Every game starts from the default ranking, as the replay test does.
  std::remove("ranking.dat");
  HeadlessRun run{Replay{}};
  Replay recorded;
  Bot bot(run, plan.softDrop);
  auto step = [&](ReplayFrame f) {
    recorded.append(f);
    run.runFrame(f);
  };
  auto state = [&] { return run.game().flow().gameState; };
  for (int i = 0; i < 10; ++i) step({});
  for (int i = 0; i < plan.row; ++i) {
    step({MaskDown, 0});
    step({});
  }
  step({0, ButtonDecide});
  while (state() != GameState::GameOver && state() != GameState::Finish &&
         run.framesRun() < FrameLimit) {
    step(state() == GameState::Playing ? bot.nextInput() : ReplayFrame{});
  }
  const GameState end = state();
  // Wait out the jingle, then back to the title.
  step({});
  while (run.game().audio().isChannelPlaying(0) && run.framesRun() < FrameLimit) step({});
  step({0, ButtonDecide});
  for (int i = 0; i < 5; ++i) step({});

  char line[TraceLineCapacity];
  const size_t length = formatTraceLine(run.game(), run.framesRun(), line);
  std::ofstream(outDir + "/" + plan.name + ".replay")
      << "# " << plan.name << ": a whole game played by the replay bot, ending in "
      << (end == GameState::Finish ? "Finish" : "GameOver") << " with score "
      << run.game().puzzle().match().vars().score << ", back on the title\n"
      << recorded.serialize();
  std::ofstream(outDir + "/" + plan.name + ".expected") << std::string(line, length);
  std::printf("%s: %s after %llu frames, score %d\n", plan.name,
              end == GameState::Finish ? "Finish" : "GameOver",
              static_cast<unsigned long long>(run.framesRun()),
              run.game().puzzle().match().vars().score);
  std::string ignored;
  run.close(ignored);
  std::remove("ranking.dat");
  return true;
}

}  // namespace
}  // namespace pelundario

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-DIR\n", argv[0]);
    return 2;
  }
  for (const pelundario::GamePlan& plan : pelundario::Plans) pelundario::play(plan, argv[1]);
  return 0;
}
