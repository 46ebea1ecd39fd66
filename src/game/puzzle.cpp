/*
 * Runs one board's frame and keeps its effects apart from its rules. During a step the rules speak
 * to a SoundRecorder, which writes into PlayEvents; playOn later sends those sounds to a real
 * output. The step itself therefore changes only the puzzle, and the caller turns the returned
 * events into sound and game state.
 */
#include "game/puzzle.h"

namespace pelundario {

namespace {

// Takes the rules' sound requests down as they come, for the step's events.
class SoundRecorder final : public SoundRequests {
 public:
  SoundRecorder(PlayEvents& events, bool turnGuardPlaying)
      : events_(events), turnGuardPlaying_(turnGuardPlaying) {}
  void playEffect(int id) override { events_.addSound(id); }
  // The channel and text are dropped for a marker id, because playOn supplies both from MoveSound.
  void playChannelText(int, const char*) override { events_.addSound(MoveSoundLogId); }
  // The rules start no songs and stop nothing.
  void playSong(const uint8_t*, size_t) override {}
  void stopAllChannels() override {}
  bool isChannelPlaying(int channel) override {
    return channel == TurnGuardChannel && turnGuardPlaying_;
  }

 private:
  PlayEvents& events_;
  bool turnGuardPlaying_;
};

}  // namespace

void PlayEvents::playOn(SoundRequests& sound) const {
  for (int i = 0; i < soundCount; ++i) {
    if (sounds[i] == MoveSoundLogId) {
      sound.playChannelText(MoveSound.channel, MoveSound.text);
    } else {
      sound.playEffect(sounds[i]);
    }
  }
}

void Puzzle::resetScore() {
  match_.resetScore();
}

void Puzzle::resetGame(GameMode mode, int startLevel) {
  PlayEvents unused;
  SoundRecorder silent(unused, false);
  pair(silent).resetGame(mode, startLevel);
}

PlayEvents Puzzle::step(const FrameInput& input, bool turnGuardPlaying) {
  PlayEvents events;
  SoundRecorder sound(events, turnGuardPlaying);
  FallingPair falling = pair(sound);
  // The phase advances first, so this frame's move, turn and fall work on the state it leaves.
  events.lines = falling.stepPairPhase();
  falling.movePair(input);
  falling.rotatePair(input);
  falling.fallPair(input);
  events.finished = rules(sound).tickClock();
  events.toppedOut = falling.checkTopOut();
  return events;
}

void Puzzle::drawBoard(Screen& screen, const PlayLayout& layout) const {
  playScreen(screen).drawBoard(layout);
}

void Puzzle::drawScoreLine(Screen& screen, const PlayLayout& layout) const {
  playScreen(screen).drawScoreLine(layout);
}

void playSoloFrame(Puzzle& puzzle, GameFlow& flow, Screen& screen, SoundRequests& sound,
                   const FrameInput& input) {
  if (input.pausePressed()) flow.setGameState(GameState::Paused);
  screen.drawImage(BackgroundSlot, 0, 0);
  // Drawn before the step, so the picture shows the board as it stood when the frame began.
  puzzle.drawBoard(screen, SoloLayout);
  const PlayEvents events = puzzle.step(input, sound.isChannelPlaying(TurnGuardChannel));
  events.playOn(sound);
  puzzle.drawScoreLine(screen, SoloLayout);
  if (events.finished) flow.setGameState(GameState::Finish);
  // Written after Finish, so topping out on the very frame that ends a timed game counts as
  // GameOver.
  if (events.toppedOut) flow.setGameState(GameState::GameOver);
  flow.redrawPending = true;
}

}  // namespace pelundario
