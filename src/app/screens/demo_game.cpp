#include "app/screens/demo_game.h"

#include "app/run/replay_input.h"

namespace pelundario {

void drawDemoLabel(Screen& screen, const Catalog& catalog) {
  screen.drawText(FontSlot, SoloLayout.demoLabel.x, SoloLayout.demoLabel.y, catalog.tr(DemoLabel));
}

DemoGame::DemoGame(const Replay& recording, uint32_t deal, Screen& screen, AudioOutput& audio,
                   SongTexts& songs, const Catalog& catalog)
    : recording_(recording),
      screen_(screen),
      sound_(audio),
      ranking_(screen, writer_, messageBox_, ""),
      catalog_(catalog),
      screens_(flow_, screen, sound_, audio, puzzle_, ranking_, songs, options_, catalog) {
  // The data is loaded already; the recording's loading frame reads no
  // input, so its title starts with the recording's second frame.
  flow_.setGameState(GameState::Title);
  puzzle_.generator().state = deal;
}

void DemoGame::step() {
  // The same sampling as the player's frames, from the recording.
  FrameInput input = input_.frame();
  if (screens_.samplesInput()) {
    input =
        input_.sampleInput(DirectionMode::FourWay, replayedSample(recording_.frame(nextFrame_)));
  }
  ++nextFrame_;
  screens_.stateStep(input);
  const GameState state = flow_.gameState;
  if (state == GameState::GameStart) gameStarted_ = true;
  if (state == GameState::GameOver || state == GameState::Finish) ++endScreenFrames_;
}

bool DemoGame::skipLeadIn() {
  sound_.open = false;
  for (int i = 0; i < DemoLeadInLimit && flow_.gameState == GameState::Title &&
                  nextFrame_ <= recording_.length();
       ++i) {
    step();
  }
  sound_.open = true;
  // Whatever the lead-in drew is covered by the first play picture.
  flow_.redrawPending = false;
  return gameStarted_;
}

bool DemoGame::over() const {
  if (!gameStarted_ || nextFrame_ > recording_.length()) return true;
  if (endScreenFrames_ >= DemoEndScreenFrames) return true;
  // Back on its title or on to its ranking screen: the recorded game is over.
  const GameState state = flow_.gameState;
  return state == GameState::Title || state == GameState::Ranking;
}

bool DemoGame::frame() {
  if (over()) return false;
  step();
  if (flow_.redrawPending) drawDemoLabel(screen_, catalog_);
  return true;
}

bool DemoGame::takeRedraw() {
  const bool drew = flow_.redrawPending;
  flow_.redrawPending = false;
  return drew;
}

}  // namespace pelundario
