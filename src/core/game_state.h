// The game's state variable and its switch, and the mode being played.
// Header-only and below every library, so that the puzzle can end a game
// (setGameState(Finish)) and the ranking can name a mode without depending
// on the screens that run the states.
#pragma once

#include <cstdint>

namespace pelundario {

enum class GameState : int32_t {
  Loading = 0,
  Title = 1,
  GameStart = 2,
  BoardReset = 3,
  Playing = 4,
  GameOver = 5,
  Finish = 6,
  Ranking = 7,
  Paused = 10,  // no state has 8 or 9
  // The versus setup screen, then the match, its states following the
  // match's own phase.
  VersusSetup = 11,
  VersusCountIn = 12,
  VersusPlaying = 13,
  VersusRoundOver = 14,
  VersusMatchOver = 15,
  VersusPaused = 16,
};

constexpr bool isVersusState(GameState state) {
  return state >= GameState::VersusCountIn && state <= GameState::VersusPaused;
}

enum class GameMode : int32_t { Endless = 0, TwoMinutes = 1, ScoreAttack = 2 };

// The mode a game started from title menu row selectedMode plays. Rows
// other than 1 and 2 never start a game; they read as Endless.
constexpr GameMode gameModeOf(int32_t selectedMode) {
  if (selectedMode == static_cast<int32_t>(GameMode::TwoMinutes)) return GameMode::TwoMinutes;
  if (selectedMode == static_cast<int32_t>(GameMode::ScoreAttack)) return GameMode::ScoreAttack;
  return GameMode::Endless;
}

// The game flow variables shared by the frame clock, the screens and the
// puzzle. One instance, owned by the application.
struct GameFlow {
  GameState gameState = GameState::Loading;
  bool stateEntered = true;
  bool redrawPending = false;
  // The title menu row 0..3; during a game it is read as the GameMode.
  // Nothing resets it, so the title cursor starts on the row chosen last.
  int32_t selectedMode = 0;

  GameMode mode() const { return gameModeOf(selectedMode); }

  // The new state runs from the next frame; the last call in a frame wins.
  void setGameState(GameState next) {
    gameState = next;
    stateEntered = true;
  }
};

}  // namespace pelundario
