#include "game/puzzle.h"

#include <cstdio>

namespace pelundario {

namespace {

constexpr int BoardLeft = 68, BoardTop = 16;      // px, cell (0, 0)
constexpr int PreviewLeft = 15, PreviewTop = 40;  // px
constexpr int ScoreLineX = 80, ScoreLineY = 338;  // px
// Room for the words and four 32-bit numbers with their signs.
constexpr int ScoreLineSize = 80;

}  // namespace

Puzzle::Puzzle(GameFlow& flow, Screen& screen, SoundRequests& sound)
    : flow_(flow),
      screen_(screen),
      rules_(flow, sound, match_),
      pair_(screen, sound, rules_, match_, field_, generator_),
      playScreen_(screen, match_, field_) {}

void Puzzle::resetScore() {
  match_.resetScore();
}

void Puzzle::resetGame() {
  pair_.resetGame();
}

void Puzzle::playFrame(const FrameInput& input) {
  // The frame runs on to its end; a later end of the game overrides the pause.
  if (input.pausePressed()) flow_.setGameState(GameState::Paused);
  screen_.drawImage(BackgroundSlot, 0, 0);
  playScreen_.drawHelpKeys();
  playScreen_.drawStomachGauge();
  playScreen_.drawSpeedGauge();
  playScreen_.drawPlayfield(BoardLeft, BoardTop);
  playScreen_.drawNextPair(PreviewLeft, PreviewTop);
  pair_.stepPairPhase(BoardLeft, BoardTop);
  pair_.movePair(input);
  pair_.rotatePair(input);
  pair_.fallPair(input);
  playScreen_.drawKindLamps();
  rules_.tickClock();
  char line[ScoreLineSize];
  const MatchVariables& v = match_.vars();
  std::snprintf(line, sizeof line, "SCORE:%d  EAT:%d TIME:%d GT%d", v.score, v.eatCount,
                v.clockSeconds, flow_.selectedMode);
  screen_.drawText(FontSlot, ScoreLineX, ScoreLineY, line);
  if (pair_.checkTopOut()) flow_.setGameState(GameState::GameOver);
  flow_.redrawPending = true;
}

}  // namespace pelundario
