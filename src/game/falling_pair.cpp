#include "game/falling_pair.h"

namespace pelundario {

namespace {

constexpr int CheckDelay = 10;              // frames from a settled field to the line check
constexpr int ClearDelay = 20;              // frames a matched piece shows as Vanishing
constexpr int SpawnDelay = 20;              // frames from a check without lines to the spawn
constexpr int LockFrames = 20;              // blocked frames before the pair locks
constexpr double RowUnits = 120.0;          // fall units per row
constexpr double SoftDropUnits = 30.0;      // extra fall units per frame with down held
constexpr double LongChainSlowdown = 0.91;  // fallSpeed factor from the third step on
constexpr int LongChainFrom = 3;            // chainCount above this is a long chain

}  // namespace

FallingPair::FallingPair(SoundRequests& sound, Match& match, Playfield& field,
                         PieceGenerator& generator)
    : sound_(sound), rules_(sound, match), match_(match), field_(field), generator_(generator) {}

void FallingPair::advancePairQueue() {
  const int32_t kinds = match_.vars().kindCount;
  const CellCode nextPivot = generator_.nextKind(kinds);
  const CellCode nextSatellite = generator_.nextKind(kinds);
  match_.dealPair(nextPivot, nextSatellite);
}

LineCheck FallingPair::stepPairPhase() {
  switch (match_.vars().pairPhase) {
    case PairPhase::SpawnWait:
      if (match_.countDownPhase()) spawnPair();
      break;
    case PairPhase::Control:
      break;
    case PairPhase::Settle:
      if (!field_.applyGravityStep()) {
        match_.setPhase(PairPhase::CheckWait, CheckDelay);
        sound_.playEffect(SoundEffect::PairSettled);
      }
      break;
    case PairPhase::CheckWait:
      if (match_.countDownPhase()) return checkForLines();
      break;
    case PairPhase::ClearWait:
      if (match_.countDownPhase()) {
        field_.clearMarkedCells();
        match_.setPhase(PairPhase::Settle, ClearDelay);
      }
      break;
    case PairPhase::Halted:
      break;
  }
  return {};
}

void FallingPair::spawnPair() {
  match_.spawnPair(SpawnColumn, SpawnRow);
  advancePairQueue();
}

LineCheck FallingPair::checkForLines() {
  const int vanished = field_.findMatches();
  // Each vanished piece is eaten in the scan order of the search, before the
  // chain's own sound, so a full stomach sounds first.
  for (int piece = 0; piece < vanished; ++piece) rules_.eatPiece();
  if (vanished > 0) {
    match_.advanceChain();
    match_.setPhase(PairPhase::ClearWait, ClearDelay);
    if (match_.vars().chainCount > LongChainFrom) {
      match_.scaleFallSpeed(LongChainSlowdown);
      sound_.playEffect(SoundEffect::ChainMatch);
    } else {
      sound_.playEffect(SoundEffect::Match);
    }
    return {vanished, match_.vars().chainCount - 1, false};
  }
  match_.addSpeedStep();
  match_.setPhase(PairPhase::SpawnWait, SpawnDelay);
  return {0, 0, true};
}

void FallingPair::movePair(const FrameInput& input) {
  const MatchVariables& v = match_.vars();
  if (v.pairPhase != PairPhase::Control) return;
  if (!input.directionChanged()) return;
  int step = 0;
  if (input.direction == DirectionCode::Left) step = -1;
  if (input.direction == DirectionCode::Right) step = 1;
  if (step == 0) return;
  match_.movePivot(step, 0);
  if (field_.cellAt(v.pivotColumn, v.pivotRow) == Empty &&
      field_.cellAt(satelliteColumn(), satelliteRow()) == Empty) {
    sound_.playChannelText(MoveSound.channel, MoveSound.text);
  } else {
    match_.movePivot(-step, 0);
  }
}

void FallingPair::rotatePair(const FrameInput& input) {
  const MatchVariables& v = match_.vars();
  if (v.pairPhase != PairPhase::Control) return;
  if (!input.buttonsChanged() || input.buttons == 0) return;
  const int oldRotation = v.rotation;
  if (input.buttons == ButtonTurn || input.buttons == ButtonSecond) {
    match_.setRotation((v.rotation + 1) % 4);
  }
  if (input.buttons == ButtonDecide) match_.setRotation((v.rotation + 3) % 4);
  // Other values keep the rotation but still run the test below, so they
  // clear the lock count and may sound like a turn; kept on purpose.
  const SatelliteOffset offset = SatelliteTable[v.rotation];
  if (field_.cellAt(v.pivotColumn + offset.column, v.pivotRow + offset.row) == Empty) {
    match_.clearLockCounter();
    if (!sound_.isChannelPlaying(TurnGuardChannel)) sound_.playEffect(SoundEffect::Turn);
    return;
  }
  if (field_.cellAt(v.pivotColumn - offset.column, v.pivotRow - offset.row) == Empty) {
    match_.movePivot(-offset.column, -offset.row);
    match_.clearLockCounter();
    if (!sound_.isChannelPlaying(TurnGuardChannel)) sound_.playEffect(SoundEffect::KickTurn);
    return;
  }
  match_.setRotation(oldRotation);
  match_.swapKinds();
  sound_.playEffect(SoundEffect::BlockedTurn);
}

void FallingPair::fallPair(const FrameInput& input) {
  const MatchVariables& v = match_.vars();
  if (v.pairPhase != PairPhase::Control) return;
  const bool softDrop = input.direction == DirectionCode::Down;
  if (field_.cellAt(v.pivotColumn, v.pivotRow + 1) == Empty &&
      field_.cellAt(satelliteColumn(), satelliteRow() + 1) == Empty) {
    match_.clearLockCounter();
    if (softDrop) match_.addFall(SoftDropUnits);
    match_.addFall(v.fallSpeed);
    if (match_.dropRowWhenDue(RowUnits) && softDrop) match_.addPoints(1);
    return;
  }
  if (match_.countBlockedFrame() == LockFrames) lockPair();
}

void FallingPair::lockPair() {
  match_.clearLockCounter();
  match_.setPhase(PairPhase::Settle);
  const MatchVariables& v = match_.vars();
  field_.setCell(v.pivotColumn, v.pivotRow, v.pivotKind);
  field_.setCell(satelliteColumn(), satelliteRow(), v.satelliteKind);
  match_.startChain();
}

void FallingPair::resetGame(GameMode mode, int startLevel) {
  field_.fillPlayfield(Empty);
  match_.startGame(mode);
  // Before the deals, so the first pairs already have the level's kinds.
  rules_.startAtLevel(startLevel);
  // Two deals: the first moves the last game's preview into the pair and is
  // never played; the second gives the preview this game's kinds.
  advancePairQueue();
  advancePairQueue();
}

bool FallingPair::checkTopOut() {
  if (field_.cellAt(SpawnColumn, SpawnRow) == Empty) return false;
  match_.setPhase(PairPhase::Halted);
  return true;
}

}  // namespace pelundario
