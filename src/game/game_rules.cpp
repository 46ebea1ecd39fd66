/*
 * Runs a game's clock, its level steps and the scoring of eaten pieces, all on the Match passed
 * in. A clock tick moves the time by one second and tells whether the game is over. One table of
 * steps serves both the running endless clock and a start at a higher level.
 */
#include "game/game_rules.h"

#include <algorithm>
#include <iterator>

namespace pelundario {

namespace {

constexpr int FramesPerSecond = 60;      // play frames per clock tick
constexpr int ScoreAttackTarget = 5000;  // points
constexpr int PointsPerPiece = 10;
constexpr int StomachGrowth = 50;        // pieces added to the increment per fill
constexpr double StomachSlowdown = 0.5;  // fallSpeed factor when the stomach is full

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

GameRules::GameRules(SoundRequests& sound, Match& match) : sound_(sound), match_(match) {}

bool GameRules::tickClock() {
  if (!match_.countPlayFrame(FramesPerSecond)) return false;
  const MatchVariables& v = match_.vars();
  switch (mode()) {
    case GameMode::ScoreAttack:
      match_.moveClock(+1);
      // The score is looked at once per clock tick, so a game that reaches the target runs on
      // until the next tick.
      return v.score >= ScoreAttackTarget;
    case GameMode::TwoMinutes:
      match_.moveClock(-1);
      return v.clockSeconds < 1;
    case GameMode::Endless:
      match_.moveClock(+1);
      applyLevelStep();
      return false;
  }
  return false;
}

int GameRules::levelCount() {
  return static_cast<int>(std::size(LevelSteps)) + 1;
}

// Needs the mode already set in the match. Replays the steps in order, so their speed factors
// multiply: level 3 gives 600 s, 0.5 * 0.2 = 0.1 of the speed, 6 kinds and multiplier 4. Levels
// past the last step stop there.
void GameRules::startAtLevel(int level) {
  if (mode() != GameMode::Endless) return;
  const int steps = std::min(level - 1, static_cast<int>(std::size(LevelSteps)));
  for (int i = 0; i < steps; ++i) {
    const LevelStep& step = LevelSteps[i];
    match_.moveClock(step.clockSeconds - match_.vars().clockSeconds);
    match_.scaleFallSpeed(step.speedFactor);
    match_.raiseLevel(step.kindCount, step.scoreMultiplier);
  }
}

void GameRules::applyLevelStep() {
  for (const LevelStep& step : LevelSteps) {
    // An exact match, so a step fires in the one second it names; a later start is already past
    // it.
    if (match_.vars().clockSeconds != step.clockSeconds) continue;
    sound_.playEffect(SoundEffect::LevelStep);
    match_.scaleFallSpeed(step.speedFactor);
    match_.raiseLevel(step.kindCount, step.scoreMultiplier);
  }
}

void GameRules::eatPiece() {
  const MatchVariables& v = match_.vars();
  // The chain counts squared: multiplier 2 at chainCount 3 gives 2 * 3 * 3 * 10 = 180 points a
  // piece.
  match_.addPoints(v.scoreMultiplier * v.chainCount * v.chainCount * PointsPerPiece);
  match_.countEatenPiece();
  if (v.eatCount > v.stomachThreshold) {
    match_.emptyStomach(StomachGrowth);
    match_.scaleFallSpeed(StomachSlowdown);
    sound_.playEffect(SoundEffect::StomachFull);
  }
}

}  // namespace pelundario
