#include "game/falling_pair.h"

namespace pelundario {

namespace {

constexpr int SpawnColumn = 3;
constexpr int SpawnRow = 1;
constexpr int FirstSpawnDelay = 60;         // frames; a countdown from n ends on its (n+1)-th call
constexpr int CheckDelay = 10;              // frames from a settled field to the line check
constexpr int ClearDelay = 20;              // frames a matched piece shows as Vanishing
constexpr int SpawnDelay = 20;              // frames from a check without lines to the spawn
constexpr int LockFrames = 20;              // blocked frames before the pair locks
constexpr double RowUnits = 120.0;          // fall units per row
constexpr double SoftDropUnits = 30.0;      // extra fall units per frame with down held
constexpr double LongChainSlowdown = 0.91;  // fallSpeed factor from the third step on
constexpr int LongChainFrom = 3;            // chainCount above this is a long chain
constexpr int TileSize = 32;                // px

constexpr int SettledEffect = 2;
constexpr int KickEffect = 3;
constexpr int TurnEffect = 4;
constexpr int LongChainEffect = 5;
constexpr int LineEffect = 6;
constexpr int SwapEffect = 9;
// A turn or kick is silent while channel 2 plays, though its own effects
// sound on channel 7; kept on purpose.
constexpr int TurnGuardChannel = 2;
constexpr int MoveSoundChannel = 4;
constexpr const char* MoveSoundText = "t120@0o6l48v13 i30cgx";

constexpr int32_t TurnClockwiseA = 2;
constexpr int32_t TurnClockwiseB = 8;
constexpr int32_t TurnCounterClockwise = 4;

}  // namespace

FallingPair::FallingPair(InputState& input, Screen& screen, SoundRequests& sound, GameRules& rules,
                         Playfield& field, PieceGenerator& generator)
    : input_(input),
      screen_(screen),
      sound_(sound),
      rules_(rules),
      field_(field),
      generator_(generator) {}

void FallingPair::advancePairQueue() {
  pivotKind = nextPivotKind;
  satelliteKind = nextSatelliteKind;
  nextPivotKind = generator_.nextKind(rules_.kindCount);
  nextSatelliteKind = generator_.nextKind(rules_.kindCount);
}

void FallingPair::stepPairPhase(int boardLeft, int boardTop) {
  switch (pairPhase) {
    case PairPhase::SpawnWait:
      phaseTimer -= 1;
      if (phaseTimer < 0) spawnPair();
      break;
    case PairPhase::Control:
      drawPair(boardLeft, boardTop);
      break;
    case PairPhase::Settle:
      if (!field_.applyGravityStep()) {
        pairPhase = PairPhase::CheckWait;
        phaseTimer = CheckDelay;
        sound_.playEffect(SettledEffect);
      }
      break;
    case PairPhase::CheckWait:
      phaseTimer -= 1;
      if (phaseTimer < 0) checkForLines();
      break;
    case PairPhase::ClearWait:
      phaseTimer -= 1;
      if (phaseTimer < 0) {
        phaseTimer = ClearDelay;
        field_.clearMarkedCells();
        pairPhase = PairPhase::Settle;
      }
      break;
    case PairPhase::Halted:
      break;
  }
}

void FallingPair::spawnPair() {
  pivotColumn = SpawnColumn;
  pivotRow = SpawnRow;
  pairPhase = PairPhase::Control;
  advancePairQueue();
  rotation = 0;
}

void FallingPair::checkForLines() {
  phaseTimer = ClearDelay;
  if (field_.findMatches()) {
    rules_.chainCount += 1;
    pairPhase = PairPhase::ClearWait;
    if (rules_.chainCount > LongChainFrom) {
      rules_.fallSpeed *= LongChainSlowdown;
      sound_.playEffect(LongChainEffect);
    } else {
      sound_.playEffect(LineEffect);
    }
    return;
  }
  rules_.fallSpeed += rules_.speedStep;
  pairPhase = PairPhase::SpawnWait;
  phaseTimer = SpawnDelay;
  if (rules_.fallSpeed > rules_.speedCap) rules_.fallSpeed = rules_.speedCap;
}

void FallingPair::drawPair(int boardLeft, int boardTop) {
  screen_.drawTile(PieceSlot, boardLeft + TileSize * pivotColumn, boardTop + TileSize * pivotRow,
                   TileSize, TileSize, pivotKind);
  screen_.drawTile(PieceSlot, boardLeft + TileSize * satelliteColumn(),
                   boardTop + TileSize * satelliteRow(), TileSize, TileSize, satelliteKind);
}

void FallingPair::movePair() {
  if (pairPhase != PairPhase::Control) return;
  if (input_.direction == input_.previousDirection) return;
  int step = 0;
  if (input_.direction == DirectionCode::Left) step = -1;
  if (input_.direction == DirectionCode::Right) step = 1;
  if (step == 0) return;
  pivotColumn += step;
  if (field_.cellAt(pivotColumn, pivotRow) == Empty &&
      field_.cellAt(satelliteColumn(), satelliteRow()) == Empty) {
    sound_.playChannelText(MoveSoundChannel, MoveSoundText);
  } else {
    pivotColumn -= step;
  }
}

void FallingPair::rotatePair() {
  if (pairPhase != PairPhase::Control) return;
  const int32_t buttons = input_.buttons;
  if (buttons == input_.previousButtons || buttons == 0) return;
  const int oldRotation = rotation;
  if (buttons == TurnClockwiseA || buttons == TurnClockwiseB) rotation = (rotation + 1) % 4;
  if (buttons == TurnCounterClockwise) rotation = (rotation + 3) % 4;
  // Other values keep the rotation but still run the test below, so they
  // clear the lock count and may sound like a turn; kept on purpose.
  const SatelliteOffset offset = SatelliteTable[rotation];
  if (field_.cellAt(pivotColumn + offset.column, pivotRow + offset.row) == Empty) {
    lockCounter = 0;
    if (!sound_.isChannelPlaying(TurnGuardChannel)) sound_.playEffect(TurnEffect);
    return;
  }
  if (field_.cellAt(pivotColumn - offset.column, pivotRow - offset.row) == Empty) {
    pivotColumn -= offset.column;
    pivotRow -= offset.row;
    lockCounter = 0;
    if (!sound_.isChannelPlaying(TurnGuardChannel)) sound_.playEffect(KickEffect);
    return;
  }
  rotation = oldRotation;
  const CellCode kind = pivotKind;
  pivotKind = satelliteKind;
  satelliteKind = kind;
  sound_.playEffect(SwapEffect);
}

void FallingPair::fallPair() {
  if (pairPhase != PairPhase::Control) return;
  const bool softDrop = input_.direction == DirectionCode::Down;
  if (field_.cellAt(pivotColumn, pivotRow + 1) == Empty &&
      field_.cellAt(satelliteColumn(), satelliteRow() + 1) == Empty) {
    lockCounter = 0;
    if (softDrop) fallAccumulator += SoftDropUnits;
    fallAccumulator += rules_.fallSpeed;
    if (fallAccumulator >= RowUnits) {
      pivotRow += 1;
      fallAccumulator -= RowUnits;
      if (softDrop) rules_.score += 1;
    }
    return;
  }
  lockCounter += 1;
  if (lockCounter == LockFrames) lockPair();
}

void FallingPair::lockPair() {
  lockCounter = 0;
  pairPhase = PairPhase::Settle;
  field_.setCell(pivotColumn, pivotRow, pivotKind);
  field_.setCell(satelliteColumn(), satelliteRow(), satelliteKind);
  rules_.chainCount = 1;
}

void FallingPair::resetGame() {
  field_.fillPlayfield(Empty);
  rules_.stomachThreshold = 50;
  rules_.stomachIncrement = 50;
  pairPhase = PairPhase::SpawnWait;
  phaseTimer = FirstSpawnDelay;
  rotation = 0;
  rules_.fallSpeed = 1.0;
  fallAccumulator = 0.0;
  rules_.speedStep = 0.102;
  rules_.speedCap = 25.0;
  rules_.eatCount = 0;
  rules_.stomachFill = 0;
  rules_.frameInSecond = 0;
  rules_.scoreMultiplier = 1;
  if (rules_.mode() == GameMode::TwoMinutes) {
    rules_.clockSeconds = 120;
    rules_.kindCount = 3;
  } else {
    rules_.clockSeconds = 0;
    rules_.kindCount = 4;
  }
  // Two deals: the first moves the last game's preview into the pair and is
  // never played; the second gives the preview this game's kinds.
  advancePairQueue();
  advancePairQueue();
}

bool FallingPair::checkTopOut() {
  if (field_.cellAt(SpawnColumn, SpawnRow) == Empty) return false;
  pairPhase = PairPhase::Halted;
  return true;
}

}  // namespace pelundario
