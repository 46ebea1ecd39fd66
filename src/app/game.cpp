#include "app/game.h"

#include "app/replay_input.h"

namespace pelundario {

Game::Game(const PlatformServices& services, const GameFiles& files)
    : device_(services.input),
      engine_(),
      audio_(engine_, services.soundDevice),
      effects_(audio_),
      screen_(services.display),
      frameClock_(services.clock),
      puzzle_(flow_, screen_, effects_),
      ranking_(screen_, services.fileWriter, services.messageBox, files.rankingFile),
      screens_(flow_, screen_, effects_, audio_, puzzle_, ranking_, songs_, files.dataFolder),
      attract_(flow_, screen_, audio_, songs_, files.dataFolder) {
  // Without a device the game runs silent; nothing more to do about it here.
  audio_.startAudio();
}

Game::~Game() {
  audio_.stopAudio();
}

bool Game::openWindow() {
  windowOpen_ = true;
  return screen_.createSurface();
}

void Game::closeWindow() {
  if (!windowOpen_) return;
  windowOpen_ = false;
  // Before the loading frame the table holds no results of its own; saving
  // it then would overwrite the file's results with zeros.
  if (screens_.loaded()) ranking_.saveRanking();
  screen_.releaseSurface();
  audio_.freeAllChannelTexts();
  songs_.freeSongs();
}

bool Game::frameTick() {
  return runFrame(nullptr);
}

bool Game::frameTick(const RawInput& sample) {
  return runFrame(&sample);
}

bool Game::runFrame(const RawInput* sample) {
  if (!frameClock_.advance()) return false;
  ++framesRun_;
  if (attract_.playing()) {
    // The player's own input goes on being sampled, so that the key that
    // ends the demo is no new press on the title that follows.
    const RawInput raw = sample != nullptr ? *sample : sampleNow();
    attract_.demoFrame(input_.sampleInput(DirectionMode::FourWay, raw));
    presentStep();
    return true;
  }
  FrameInput input = input_.frame();
  if (screens_.samplesInput()) {
    const RawInput raw = withPendingPause(sample != nullptr ? *sample : sampleNow());
    input = input_.sampleInput(DirectionMode::FourWay, raw);
  }
  const GameState stateRun = flow_.gameState;
  screens_.stateStep(input);
  presentStep();
  // After the present: a demo's silent lead-in draws its own title into the
  // back buffer, which its first play picture covers before it is shown.
  attract_.afterFrame(stateRun, input);
  return true;
}

void Game::windowLeft() {
  if (flow_.gameState == GameState::Playing) pausePending_ = true;
}

RawInput Game::withPendingPause(RawInput raw) {
  if (!pausePending_) return raw;
  // The game ended or paused by itself in the meantime, or a replay plays
  // it: nothing to pause.
  if (flow_.gameState != GameState::Playing || replaying()) {
    pausePending_ = false;
    return raw;
  }
  raw.joystick.buttons = 0;
  // A press is a change to exactly the pause value: with Escape still held
  // from the last sample, one released sample has to come first.
  if (input_.buttons == ButtonPause) {
    raw.keyButtons = 0;
    return raw;
  }
  raw.keyButtons = ButtonPause;
  pausePending_ = false;
  return raw;
}

RawInput Game::sampleNow() {
  if (replaying()) {
    return replayedSample(replay_->frame(framesRun_));
  }
  return readInputDevice(device_);
}

void Game::presentStep() {
  if (!flow_.redrawPending) return;
  screen_.presentBackBuffer();
  flow_.redrawPending = false;
}

}  // namespace pelundario
