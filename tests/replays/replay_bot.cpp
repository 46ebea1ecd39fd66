// Plays whole games headless with a simple greedy player and writes them as
// regression replays: NAME.replay (the input) and NAME.expected (the trace
// line of the last frame). Run it again only when a change of the game is
// meant to change these games; the replay test then checks the new files.
// With --demos it writes the attract mode's demo games instead: one per mode,
// each from its own deal (DemoDeals), played by a chain-building player, the
// endless one cut off after a stretch of play that suits a shop window and
// the timed ones played to their end, as NAME.replay only.
// With --versus it writes versus.replay and versus.expected: a versus match
// from start to end, a bot on each board (the left one plans chains with the
// preview, the right one is the plain greedy player), then back to the title.
// Usage: pelundario_replay_bot [--demos|--versus] OUTPUT-DIR
//        (working directory: the game's)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "app/screens/attract_mode.h"
#include "app/run/headless_run.h"
#include "app/run/trace.h"
#include "game/cell_code.h"
#include "input/input_state.h"

namespace pelundario {
namespace {

struct Placement {
  int column = 3;
  int rotation = 0;  // 0: satellite above the pivot, 1: to its right
};

// Where a pair can go: every rotation and every column that keeps both
// cells on the board.
bool fits(int column, int rotation) {
  const int satellite = column + SatelliteTable[rotation].column;
  return column >= 0 && column < PlayfieldColumns && satellite >= 0 && satellite < PlayfieldColumns;
}

int landingRow(const Playfield& field, int column) {
  int row = 0;
  while (row + 1 < PlayfieldRows && field.cellAt(column, row + 1) == Empty) ++row;
  return row;
}

int stackHeight(const Playfield& field) {
  int highest = 0;
  for (int c = 0; c < PlayfieldColumns; ++c) {
    highest = std::max(highest, PlayfieldRows - 1 - landingRow(field, c));
  }
  return highest;
}

// Moves the pair in control to its placement as a player's hands would: one
// press a frame, each followed by a frame of release, and no more than 40
// steps, so that a placement the pair cannot reach never holds the game up.
// Then the pair is dropped or left to fall.
class Steering {
 public:
  void restart() { steps_ = 0; }

  ReplayFrame next(const MatchVariables& pair, Placement target, bool drop) {
    if (!released_) {
      released_ = true;
      return {};
    }
    ++steps_;
    if (steps_ < 40) {
      if (pair.rotation != target.rotation) return press({0, ButtonSecond});
      if (pair.pivotColumn > target.column) return press({MaskLeft, 0});
      if (pair.pivotColumn < target.column) return press({MaskRight, 0});
    }
    return drop ? ReplayFrame{MaskDown, 0} : ReplayFrame{};
  }

 private:
  ReplayFrame press(ReplayFrame f) {
    released_ = false;
    return f;
  }

  bool released_ = true;
  int steps_ = 0;
};

class Bot {
 public:
  // centre: the column preferred among equal placements. lookAhead: plan
  // with the real playfield rules over this pair and the preview, which
  // finds chains; the regression games keep the plain greedy player.
  // side: the versus board it plays, -1 for the one-player game.
  Bot(HeadlessRun& run, bool softDrop, int centre = 3, bool lookAhead = false, int side = -1)
      : run_(run), softDrop_(softDrop), centre_(centre), lookAhead_(lookAhead), side_(side) {}

  // One frame of play input; every press is followed by a frame of release.
  ReplayFrame nextInput() {
    const MatchVariables& pair = puzzle().match().vars();
    if (pair.pairPhase != PairPhase::Control) {
      planned_ = false;
      return {};
    }
    if (!planned_) {
      target_ = lookAhead_ ? chooseAhead() : choose();
      planned_ = true;
      steering_.restart();
    }
    return steering_.next(pair, target_, softDrop_);
  }

 private:
  const Puzzle& puzzle() const {
    return side_ < 0 ? run_.game().puzzle() : run_.game().versus().board(side_).puzzle;
  }
  int height(int column) const {
    const Playfield& field = puzzle().playfield();
    int row = 0;
    while (row < PlayfieldRows && field.cellAt(column, row) == Empty) ++row;
    return PlayfieldRows - row;
  }

  // Lines of three through (column, row) of kind in the field plus the two
  // placed cells.
  int linesThrough(int column, int row, CellCode kind, const int (&placed)[2][3]) const {
    const Playfield& field = puzzle().playfield();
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
    const MatchVariables& pair = puzzle().match().vars();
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
        const int value = lines * 100 - top * 10 - std::abs(column - centre_);
        if (value > bestValue) {
          bestValue = value;
          best = {column, rotation};
        }
      }
    }
    return best;
  }

  // Drops the pair into field and lets it settle and chain as the game
  // does; the points of the chain (pieces times step squared), or -1 when a
  // cell would stand in the spawn rows.
  static int drop(Playfield& field, int column, int rotation, CellCode pivot, CellCode satellite) {
    const SatelliteOffset offset = SatelliteTable[rotation];
    const int satelliteColumn = column + offset.column;
    if (offset.column == 0) {
      // Upright: the lower cell lands, the upper one stands on it.
      const int row = landingRow(field, column);
      const bool satelliteBelow = offset.row > 0;
      field.setCell(column, row, satelliteBelow ? satellite : pivot);
      field.setCell(column, row - 1, satelliteBelow ? pivot : satellite);
      if (row - 1 < 2) return -1;
    } else {
      const int pivotRow = landingRow(field, column);
      const int satelliteRow = landingRow(field, satelliteColumn);
      if (std::min(pivotRow, satelliteRow) < 2) return -1;
      field.setCell(column, pivotRow, pivot);
      field.setCell(satelliteColumn, satelliteRow, satellite);
    }
    int points = 0;
    for (int step = 1;; ++step) {
      while (field.applyGravityStep()) {
      }
      const int eaten = field.findMatches();
      if (eaten == 0) break;
      points += eaten * step * step;
      field.clearMarkedCells();
    }
    for (int c = 0; c < PlayfieldColumns; ++c) {
      if (field.cellAt(c, 1) != Empty) return -1;
    }
    return points;
  }

  // The best placement of this pair over every placement of the preview's.
  Placement chooseAhead() const {
    const MatchVariables& v = puzzle().match().vars();
    const Playfield& field = puzzle().playfield();
    Placement best;
    int bestValue = -1000000;
    for (int rotation = 0; rotation < 4; ++rotation) {
      for (int column = 0; column < PlayfieldColumns; ++column) {
        if (!fits(column, rotation)) continue;
        Playfield first = field;
        const int now = drop(first, column, rotation, v.pivotKind, v.satelliteKind);
        if (now < 0) continue;
        int later = 0;
        for (int r2 = 0; r2 < 4; ++r2) {
          for (int c2 = 0; c2 < PlayfieldColumns; ++c2) {
            if (!fits(c2, r2)) continue;
            Playfield second = first;
            const int points = drop(second, c2, r2, v.nextPivotKind, v.nextSatelliteKind);
            // A chain the next pair can finish counts as much as one now.
            if (points >= 0) later = std::max(later, points - stackHeight(second));
          }
        }
        const int value = (now + later) * 10 - stackHeight(first) * 6 - std::abs(column - centre_);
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
  int centre_;
  bool lookAhead_;
  int side_;
  bool planned_ = false;
  Steering steering_;
  Placement target_;
};

// The demos' player: it builds its stack up and keeps pieces ready for a
// chain, fires small clears only when the stack grows high, waits a moment
// before each pair and lets one pair in three fall on its own, as a person
// at the window might.
class DemoPlayer {
 public:
  explicit DemoPlayer(HeadlessRun& run) : run_(run) {}

  ReplayFrame nextInput() {
    const MatchVariables& v = run_.game().puzzle().match().vars();
    if (v.pairPhase != PairPhase::Control) {
      planned_ = false;
      return {};
    }
    if (!planned_) {
      planned_ = true;
      ++pairs_;
      target_ = choose();
      think_ = 4 + (pairs_ * 5) % 9;  // frames
      const int high = stackHeight(run_.game().puzzle().playfield());
      drop_ = pairs_ % 3 != 0 || high >= 6;
      steering_.restart();
    }
    if (think_ > 0) {
      --think_;
      return {};
    }
    return steering_.next(v, target_, drop_);
  }

 private:
  struct Chain {
    int points = 0;  // pieces eaten times the step squared
    int steps = 0;   // the chain's length
  };

  // Lets the field settle and clear as the game does.
  static Chain settle(Playfield& field) {
    Chain chain;
    for (int step = 1;; ++step) {
      while (field.applyGravityStep()) {
      }
      const int eaten = field.findMatches();
      if (eaten == 0) break;
      chain.points += eaten * step * step;
      chain.steps = step;
      field.clearMarkedCells();
    }
    return chain;
  }

  // The pair dropped at (column, rotation); false when it would stand in the
  // spawn rows.
  static bool drop(Playfield& field, int column, int rotation, CellCode pivot,
                   CellCode satellite, Chain& chain) {
    const SatelliteOffset offset = SatelliteTable[rotation];
    const int satelliteColumn = column + offset.column;
    if (offset.column == 0) {
      const int row = landingRow(field, column);
      const bool satelliteBelow = offset.row > 0;
      if (row - 1 < 2) return false;
      field.setCell(column, row, satelliteBelow ? satellite : pivot);
      field.setCell(column, row - 1, satelliteBelow ? pivot : satellite);
    } else {
      const int pivotRow = landingRow(field, column);
      const int satelliteRow = landingRow(field, satelliteColumn);
      if (std::min(pivotRow, satelliteRow) < 2) return false;
      field.setCell(column, pivotRow, pivot);
      field.setCell(satelliteColumn, satelliteRow, satellite);
    }
    chain = settle(field);
    for (int c = 0; c < PlayfieldColumns; ++c) {
      if (field.cellAt(c, 1) != Empty) return false;
    }
    return true;
  }

  // The best chain one more piece of any kind, dropped on any column, would
  // set off: what the stack holds ready.
  static int readiness(const Playfield& field, int kinds) {
    int best = 0;
    for (int c = 0; c < PlayfieldColumns; ++c) {
      const int row = landingRow(field, c);
      if (row < 3) continue;
      for (int k = 1; k <= kinds; ++k) {
        Playfield trial = field;
        trial.setCell(c, row, static_cast<CellCode>(k));
        const Chain chain = settle(trial);
        best = std::max(best, chain.points);
      }
    }
    return best;
  }

  // What a position after a drop is worth: a chain of three or more is
  // taken gladly, a short one only when the stack is high; a stack that
  // holds a long chain ready counts, a stack near the top costs dearly.
  static int value(const Playfield& field, const Chain& chain, int kinds) {
    const int high = stackHeight(field);
    int v = 0;
    if (chain.steps >= 3) {
      v += chain.points * 40;
    } else if (chain.steps > 0) {
      v += chain.points * (high >= 5 ? 30 : 4);
    }
    v += readiness(field, kinds) * 6;
    v -= high <= 4 ? high * 4 : 16 + (high - 4) * (high - 4) * 40;
    // The new pair appears in column 3: a stack there ends the game.
    const int spawnColumn = PlayfieldRows - 1 - landingRow(field, 3);
    if (spawnColumn >= 6) v -= (spawnColumn - 5) * 3000;
    return v;
  }

  Placement choose() const {
    const MatchVariables& v = run_.game().puzzle().match().vars();
    const Playfield& field = run_.game().puzzle().playfield();
    Placement best;
    int bestValue = std::numeric_limits<int>::min();
    for (int rotation = 0; rotation < 4; ++rotation) {
      for (int column = 0; column < PlayfieldColumns; ++column) {
        if (!fits(column, rotation)) continue;
        Playfield first = field;
        Chain now;
        if (!drop(first, column, rotation, v.pivotKind, v.satelliteKind, now)) continue;
        // The preview's best answer to it.
        int later = std::numeric_limits<int>::min();
        for (int r2 = 0; r2 < 4; ++r2) {
          for (int c2 = 0; c2 < PlayfieldColumns; ++c2) {
            if (!fits(c2, r2)) continue;
            Playfield second = first;
            Chain next;
            if (!drop(second, c2, r2, v.nextPivotKind, v.nextSatelliteKind, next)) continue;
            later = std::max(later, value(second, next, v.kindCount));
          }
        }
        if (later == std::numeric_limits<int>::min()) later = -100000;
        const int total = value(first, now, v.kindCount) + later - std::abs(column - 3);
        if (total > bestValue) {
          bestValue = total;
          best = {column, rotation};
        }
      }
    }
    return best;
  }

  HeadlessRun& run_;
  bool planned_ = false;
  bool drop_ = true;
  int pairs_ = 0;
  int think_ = 0;
  Steering steering_;
  Placement target_;
};

struct GamePlan {
  const char* name;
  int row;  // title menu row
  bool softDrop;
  int frameLimit;  // frames in all; a demo ends there, a regression game never does
  int centre = 3;  // the bot's favourite column
  bool lookAhead = false;
};

constexpr int FrameLimit = 60 * 60 * 30;  // frames

constexpr GamePlan Plans[] = {
    {"endless", 0, true, FrameLimit},
    {"two_minutes", 1, false, FrameLimit},
    {"score_attack", 2, true, FrameLimit},
};

constexpr int DemoFrames = 100 * 60;  // frames: long enough for a few chains
// The endless demo stops after a stretch of play, the timed ones play their
// game to its end: two minutes, and 5000 points.
constexpr GamePlan DemoPlans[] = {
    {"endless", 0, true, DemoFrames},
    {"two_minutes", 1, true, FrameLimit},
    {"score_attack", 2, true, FrameLimit},
};

// A headless game that keeps every frame it is given, to be written out as
// its replay.
struct RecordedRun {
  HeadlessRun run{Replay{}};
  Replay recorded;

  void step(ReplayFrame f) {
    recorded.append(f);
    run.runFrame(f);
  }
  GameState state() { return run.game().flow().gameState; }
  bool ended() { return state() == GameState::GameOver || state() == GameState::Finish; }
};

// From the title down to the plan's game, which next() then plays until it
// ends or the plan's frame limit comes.
template <class Player>
void playFromTheTitle(RecordedRun& recording, const GamePlan& plan, Player& player) {
  for (int i = 0; i < 10; ++i) recording.step({});
  for (int i = 0; i < plan.row; ++i) {
    recording.step({MaskDown, 0});
    recording.step({});
  }
  recording.step({0, ButtonDecide});
  while (!recording.ended() && recording.run.framesRun() < static_cast<uint64_t>(plan.frameLimit)) {
    recording.step(recording.state() == GameState::Playing ? player.nextInput() : ReplayFrame{});
  }
}

void playFromTheTitle(RecordedRun& recording, const GamePlan& plan) {
  Bot bot(recording.run, plan.softDrop, plan.centre, plan.lookAhead);
  playFromTheTitle(recording, plan, bot);
}

// A demo: the title, the choice and the game up to its limit, or its end
// screen for a few seconds; the attract mode leaves it there.
bool playDemo(const GamePlan& plan, uint32_t deal, const std::string& outDir) {
  std::remove("ranking.dat");
  RecordedRun recording;
  HeadlessRun& run = recording.run;
  // The demo's own deal, as the attract mode starts it.
  run.game().puzzle().generator().state = deal;
  auto step = [&](ReplayFrame f) { recording.step(f); };
  DemoPlayer player(run);
  int longestChain = 0, longChains = 0;
  struct Watch {
    DemoPlayer& player;
    HeadlessRun& run;
    int& longest;
    int& longChains;
    int last = 1;
    ReplayFrame nextInput() {
      const int chain = run.game().puzzle().match().vars().chainCount;
      longest = std::max(longest, chain);
      if (chain == 3 && last != 3) ++longChains;
      last = chain;
      return player.nextInput();
    }
  } watch{player, run, longestChain, longChains};
  playFromTheTitle(recording, plan, watch);
  const bool ended = recording.ended();
  if (ended) {
    for (int i = 0; i < 4 * 60; ++i) step({});
  }
  const MatchVariables& v = run.game().puzzle().match().vars();
  std::ofstream(outDir + "/" + plan.name + ".replay")
      << "# " << plan.name << " demo: played by the replay bot, " << v.score << " points in "
      << run.framesRun() << " frames" << (ended ? ", to the end of the game" : "") << "\n"
      << recording.recorded.serialize();
  std::printf("%s demo: %llu frames, score %d, %d chains of 3 or more, the longest %d%s\n",
              plan.name, static_cast<unsigned long long>(run.framesRun()), v.score, longChains,
              longestChain, ended ? ", ended" : "");
  std::string ignored;
  run.close(ignored);
  std::remove("ranking.dat");
  return true;
}

bool play(const GamePlan& plan, const std::string& outDir) {
  // Every game starts from the default ranking, as the replay test does.
  std::remove("ranking.dat");
  RecordedRun recording;
  HeadlessRun& run = recording.run;
  auto step = [&](ReplayFrame f) { recording.step(f); };
  playFromTheTitle(recording, plan);
  const GameState end = recording.state();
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
      << recording.recorded.serialize();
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

// Both players' frames of one versus frame on one replay line.
ReplayFrame bothPlayers(ReplayFrame left, ReplayFrame right) {
  left.directionMask2 = right.directionMask;
  left.buttons2 = right.buttons;
  return left;
}

bool playVersus(const std::string& outDir) {
  std::remove("ranking.dat");
  Replay versus;
  versus.setVersus(true);
  HeadlessRun run(versus);
  Replay recorded;
  recorded.setVersus(true);
  auto step = [&](ReplayFrame f) {
    recorded.append(f);
    run.runFrame(f);
  };
  Bot left(run, true, 2, true, 0);
  Bot right(run, false, 5, true, 1);
  auto state = [&] { return run.game().flow().gameState; };
  while (state() != GameState::VersusMatchOver && run.framesRun() < FrameLimit) {
    if (state() == GameState::VersusPlaying) {
      step(bothPlayers(left.nextInput(), right.nextInput()));
    } else {
      step({});
    }
  }
  const VersusMatch& match = run.game().versus();
  const int winner = match.winner();
  const int rounds = match.round();
  const int sent[2] = {match.board(0).stonesSent, match.board(1).stonesSent};
  // The labels and the jingle, then the right player's decide leaves.
  while ((match.phaseTimer() > 0 || run.game().audio().isChannelPlaying(0)) &&
         run.framesRun() < FrameLimit) {
    step({});
  }
  step(bothPlayers({}, {0, ButtonDecide}));
  for (int i = 0; i < 5; ++i) step({});

  char line[TraceLineCapacity];
  const size_t length = formatTraceLine(run.game(), run.framesRun(), line);
  std::ofstream(outDir + "/versus.replay")
      << "# versus: a whole match played by two replay bots, won by the "
      << (winner == 0 ? "left" : "right") << " player in " << rounds
      << " rounds, back on the title\n"
      << recorded.serialize();
  std::ofstream(outDir + "/versus.expected") << std::string(line, length);
  std::printf("versus: %s won after %d rounds, %llu frames; last round sent %d and %d stones\n",
              winner == 0   ? "left"
              : winner == 1 ? "right"
                            : "nobody",
              rounds, static_cast<unsigned long long>(run.framesRun()), sent[0], sent[1]);
  std::string ignored;
  run.close(ignored);
  std::remove("ranking.dat");
  return true;
}

}  // namespace
}  // namespace pelundario

int main(int argc, char** argv) {
  const bool demos = argc == 3 && std::string(argv[1]) == "--demos";
  const bool versus = argc == 3 && std::string(argv[1]) == "--versus";
  if (argc != 2 && !demos && !versus) {
    std::fprintf(stderr, "usage: %s [--demos|--versus] OUTPUT-DIR\n", argv[0]);
    return 2;
  }
  if (versus) return pelundario::playVersus(argv[2]) ? 0 : 1;
  if (demos) {
    for (size_t i = 0; i < std::size(pelundario::DemoPlans); ++i) {
      pelundario::playDemo(pelundario::DemoPlans[i], pelundario::DemoDeals[i], argv[2]);
    }
    return 0;
  }
  for (const pelundario::GamePlan& plan : pelundario::Plans) pelundario::play(plan, argv[1]);
  return 0;
}
