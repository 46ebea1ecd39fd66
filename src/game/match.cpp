/*
 * Changes the game variables in groups that belong together, all on the one record v_. Nothing
 * here draws, makes a sound or tests the phase; the bool results tell the caller that a second or
 * a row is complete, and acting on that is left to it.
 */
#include "game/match.h"

namespace pelundario {

// Score, chain step, lock counter and the pair's kinds and place keep their old values.
void Match::startGame(GameMode mode) {
  const ModeStart& start = modeStart(mode);
  v_.mode = mode;
  v_.stomachThreshold = start.stomachThreshold;
  v_.stomachIncrement = start.stomachIncrement;
  v_.pairPhase = PairPhase::SpawnWait;
  v_.phaseTimer = start.firstSpawnDelay;
  v_.rotation = 0;
  v_.fallSpeed = start.fallSpeed;
  v_.fallAccumulator = 0.0;
  v_.speedStep = start.speedStep;
  v_.speedCap = start.speedCap;
  v_.eatCount = 0;
  v_.stomachFill = 0;
  v_.frameInSecond = 0;
  v_.scoreMultiplier = start.scoreMultiplier;
  v_.clockSeconds = start.clockSeconds;
  v_.kindCount = start.kindCount;
}

void Match::emptyStomach(int32_t growth) {
  v_.stomachIncrement += growth;
  // Adds the increment already raised: from 50 and 50, a growth of 10 gives increment 60 and
  // threshold 110.
  v_.stomachThreshold += v_.stomachIncrement;
  v_.stomachFill = 0;
}

void Match::addSpeedStep() {
  v_.fallSpeed += v_.speedStep;
  // Also brings down a speed that scaleFallSpeed carried past the cap.
  if (v_.fallSpeed > v_.speedCap) v_.fallSpeed = v_.speedCap;
}

bool Match::countPlayFrame(int32_t framesPerSecond) {
  v_.frameInSecond += 1;
  if (v_.frameInSecond < framesPerSecond) return false;
  v_.frameInSecond = 0;
  return true;
}

void Match::raiseLevel(int32_t kindCount, int32_t scoreMultiplier) {
  if (kindCount != 0) v_.kindCount = kindCount;
  v_.scoreMultiplier = scoreMultiplier;
}

void Match::dealPair(CellCode nextPivot, CellCode nextSatellite) {
  v_.pivotKind = v_.nextPivotKind;
  v_.satelliteKind = v_.nextSatelliteKind;
  v_.nextPivotKind = nextPivot;
  v_.nextSatelliteKind = nextSatellite;
}

void Match::spawnPair(int32_t column, int32_t row) {
  v_.pivotColumn = column;
  v_.pivotRow = row;
  v_.pairPhase = PairPhase::Control;
  v_.rotation = 0;
}

void Match::swapKinds() {
  const CellCode kind = v_.pivotKind;
  v_.pivotKind = v_.satelliteKind;
  v_.satelliteKind = kind;
}

bool Match::dropRowWhenDue(double rowUnits) {
  if (v_.fallAccumulator < rowUnits) return false;
  v_.pivotRow += 1;
  // Keeps the remainder: 130 units against 120 leave 10 towards the next row.
  v_.fallAccumulator -= rowUnits;
  return true;
}

}  // namespace pelundario
