// The variables of one game in one record: the score, clock, difficulty and
// stomach of the game rules and the falling pair's place, kinds, phase and
// counters. The starting values of each mode are the one ModeStarts table;
// the values at program start are those of an endless game before its first
// pair. Everything else changes them only through the named operations
// below, so each writer of score, fallSpeed and chainCount is one of them.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "game/cell_code.h"

namespace pelundario {

enum class PairPhase : int32_t {
  SpawnWait = 0,
  Control = 1,
  Settle = 2,
  CheckWait = 3,
  ClearWait = 4,
  Halted = 99,
};

// Where the satellite sits relative to the pivot, by rotation; raising the
// rotation turns it clockwise on screen.
struct SatelliteOffset {
  int column;
  int row;
};
constexpr SatelliteOffset SatelliteTable[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// What a game of each mode starts with. The eat count, the stomach fill and
// the frame within the second start at 0 in every mode; the score is reset
// apart, when the game starts rather than when its board is reset, and the
// chain step is set by every lock.
struct ModeStart {
  int32_t clockSeconds;  // s
  int32_t kindCount;
  int32_t scoreMultiplier;
  double fallSpeed;  // 1/120 row per free frame
  double speedStep;  // added once per pair
  double speedCap;   // applied only when speedStep is added
  int32_t stomachThreshold;
  int32_t stomachIncrement;
  int32_t firstSpawnDelay;  // frames; a countdown from n ends on its (n+1)-th call
};
constexpr ModeStart ModeStarts[] = {
    /* Endless     */ {0, 4, 1, 1.0, 0.102, 25.0, 50, 50, 60},
    /* TwoMinutes  */ {120, 3, 1, 1.0, 0.102, 25.0, 50, 50, 60},
    /* ScoreAttack */ {0, 4, 1, 1.0, 0.102, 25.0, 50, 50, 60},
};
constexpr const ModeStart& modeStart(GameMode mode) {
  return ModeStarts[static_cast<int>(mode)];
}

struct MatchVariables {
  // The mode this game plays, fixed when it starts.
  GameMode mode = GameMode::Endless;
  // The game rules.
  int32_t score = 0;
  int32_t eatCount = 0;
  int32_t clockSeconds = modeStart(GameMode::Endless).clockSeconds;  // s
  int32_t frameInSecond = 0;  // play frames since the last tick, 0..59
  int32_t kindCount = modeStart(GameMode::Endless).kindCount;
  int32_t scoreMultiplier = modeStart(GameMode::Endless).scoreMultiplier;
  double fallSpeed = modeStart(GameMode::Endless).fallSpeed;
  double speedStep = modeStart(GameMode::Endless).speedStep;
  double speedCap = modeStart(GameMode::Endless).speedCap;
  int32_t stomachThreshold = modeStart(GameMode::Endless).stomachThreshold;
  int32_t stomachIncrement = modeStart(GameMode::Endless).stomachIncrement;
  int32_t stomachFill = 0;
  int32_t chainCount = 1;  // line-clearing step of the current chain

  // The falling pair.
  int32_t pivotColumn = 0;
  int32_t pivotRow = 0;
  int32_t rotation = 0;  // 0..3, index into SatelliteTable
  CellCode pivotKind = 0;
  CellCode satelliteKind = 0;
  CellCode nextPivotKind = 0;
  CellCode nextSatelliteKind = 0;
  PairPhase pairPhase = PairPhase::SpawnWait;
  int32_t phaseTimer = 0;        // frames
  int32_t lockCounter = 0;       // consecutive blocked frames
  double fallAccumulator = 0.0;  // 120 units are one row

  int satelliteColumn() const { return pivotColumn + SatelliteTable[rotation].column; }
  int satelliteRow() const { return pivotRow + SatelliteTable[rotation].row; }
};

class Match {
 public:
  const MatchVariables& vars() const { return v_; }
  // Puts a whole game in place at once, as a saved position would.
  void restore(const MatchVariables& values) { v_ = values; }

  // Starting a game.
  void resetScore() { v_.score = 0; }
  void startGame(GameMode mode);

  // Score and eating.
  void addPoints(int32_t points) { v_.score += points; }
  void countEatenPiece() {
    v_.eatCount += 1;
    v_.stomachFill += 1;
  }
  // The stomach is emptied and holds growth more pieces next time.
  void emptyStomach(int32_t growth);

  // Fall speed.
  void scaleFallSpeed(double factor) { v_.fallSpeed *= factor; }
  // speedStep once per pair, capped at speedCap only here.
  void addSpeedStep();

  // The chain: every lock starts it, every check that finds lines steps it.
  void startChain() { v_.chainCount = 1; }
  void advanceChain() { v_.chainCount += 1; }

  // The clock: true when this play frame completes a second, which starts
  // the next one.
  bool countPlayFrame(int32_t framesPerSecond);
  void moveClock(int32_t seconds) { v_.clockSeconds += seconds; }
  // An endless level step: more kinds (0 keeps the count) and a larger factor.
  void raiseLevel(int32_t kindCount, int32_t scoreMultiplier);

  // The pair.
  void setPhase(PairPhase phase) { v_.pairPhase = phase; }
  void setPhase(PairPhase phase, int32_t timer) {
    v_.pairPhase = phase;
    v_.phaseTimer = timer;
  }
  // One frame of a countdown; true once it has run out.
  bool countDownPhase() { return --v_.phaseTimer < 0; }
  // The preview becomes the pair and the given kinds the preview.
  void dealPair(CellCode nextPivot, CellCode nextSatellite);
  void spawnPair(int32_t column, int32_t row);
  void movePivot(int32_t columns, int32_t rows) {
    v_.pivotColumn += columns;
    v_.pivotRow += rows;
  }
  void setRotation(int32_t rotation) { v_.rotation = rotation; }
  void swapKinds();
  void clearLockCounter() { v_.lockCounter = 0; }
  // Counts one blocked frame; the count so far.
  int32_t countBlockedFrame() { return ++v_.lockCounter; }
  void addFall(double units) { v_.fallAccumulator += units; }
  // One row down once rowUnits have gathered; true when the pair moved.
  bool dropRowWhenDue(double rowUnits);

 private:
  MatchVariables v_;
};

}  // namespace pelundario
