#include "game/game_rules.h"

namespace pelundario {

namespace {

constexpr int FramesPerSecond = 60;      // play frames per clock tick
constexpr int ScoreAttackTarget = 5000;  // points
constexpr int PointsPerPiece = 10;
constexpr int StomachGrowth = 50;        // pieces added to the increment per fill
constexpr double StomachSlowdown = 0.5;  // fallSpeed factor when the stomach is full
constexpr int StomachFullEffect = 1;
constexpr int LevelStepEffect = 8;

// The level steps of the endless game. kindCount 0 keeps the count.
struct LevelStep {
  int32_t clockSeconds;  // s
  double speedFactor;
  int32_t kindCount;
  int32_t scoreMultiplier;
};
constexpr LevelStep LevelSteps[] = {
    {180, 0.5, 5, 2}, {600, 0.2, 6, 4}, {1200, 0.2, 0, 8}, {2400, 0.2, 0, 16}, {3600, 0.2, 0, 32},
};

}  // namespace

GameRules::GameRules(GameFlow& flow, SoundRequests& sound) : flow_(flow), sound_(sound) {}

void GameRules::resetScore() {
  score = 0;
}

GameMode GameRules::mode() const {
  switch (flow_.selectedMode) {
    case static_cast<int32_t>(GameMode::TwoMinutes):
      return GameMode::TwoMinutes;
    case static_cast<int32_t>(GameMode::ScoreAttack):
      return GameMode::ScoreAttack;
    default:
      return GameMode::Endless;
  }
}

void GameRules::tickClock() {
  frameInSecond += 1;
  if (frameInSecond < FramesPerSecond) return;
  frameInSecond = 0;
  switch (mode()) {
    case GameMode::ScoreAttack:
      clockSeconds += 1;
      if (score >= ScoreAttackTarget) flow_.setGameState(GameState::Finish);
      break;
    case GameMode::TwoMinutes:
      clockSeconds -= 1;
      if (clockSeconds < 1) flow_.setGameState(GameState::Finish);
      break;
    case GameMode::Endless:
      clockSeconds += 1;
      applyLevelStep();
      break;
  }
}

void GameRules::applyLevelStep() {
  for (const LevelStep& step : LevelSteps) {
    if (clockSeconds != step.clockSeconds) continue;
    sound_.playEffect(LevelStepEffect);
    fallSpeed *= step.speedFactor;
    if (step.kindCount != 0) kindCount = step.kindCount;
    scoreMultiplier = step.scoreMultiplier;
  }
}

void GameRules::eatPiece() {
  score += scoreMultiplier * chainCount * chainCount * PointsPerPiece;
  eatCount += 1;
  stomachFill += 1;
  if (eatCount > stomachThreshold) {
    stomachIncrement += StomachGrowth;
    stomachThreshold += stomachIncrement;
    stomachFill = 0;
    fallSpeed *= StomachSlowdown;
    sound_.playEffect(StomachFullEffect);
  }
}

}  // namespace pelundario
