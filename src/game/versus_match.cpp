/*
 * Plays a two-board match as a chain of phases: count-in, play, round over, then another count-in
 * or the end of the match. Each call of step advances the current phase by one frame and reports
 * what changed in VersusEvents. While playing, both boards step first, then the lines they cleared
 * are exchanged as stones, then waiting stones drop, and only then is the round judged, so neither
 * side gains from being handled first.
 */
#include "game/versus_match.h"

namespace pelundario {

void VersusMatch::start(uint32_t seed) {
  seed_ = seed;
  roundGenerator_.state = seed;
  round_ = 0;
  paused_ = false;
  lastResult_ = RoundResult::None;
  for (VersusBoard& b : boards_) b.roundsWon = 0;
  // The first count-in is not reported through events; whoever calls start already knows of it.
  VersusEvents unused;
  startRound(unused);
}

int VersusMatch::winner() const {
  if (phase_ != VersusPhase::MatchOver) return -1;
  if (boards_[0].roundsWon >= RoundsToWin) return 0;
  if (boards_[1].roundsWon >= RoundsToWin) return 1;
  return -1;
}

void VersusMatch::startRound(VersusEvents& events) {
  // Two 15-bit values make the round's 30-bit starting state.
  const uint32_t high = static_cast<uint32_t>(roundGenerator_.nextValue());
  // The first value drawn fills the upper bits: 1 and then 2 give 32768 + 2 = 32770.
  const uint32_t state = (high << 15) | static_cast<uint32_t>(roundGenerator_.nextValue());
  for (VersusBoard& b : boards_) {
    // Both boards get the same state, so equal requests deal both players the same kinds.
    b.puzzle.generator().state = state;
    b.puzzle.resetScore();
    b.puzzle.resetGame(GameMode::Endless);
    b.waitingStones = 0;
    b.stoneCursor = 0;
    b.stonesSent = 0;
  }
  ++round_;
  phase_ = VersusPhase::CountIn;
  phaseTimer_ = CountInFrames;
  paused_ = false;
  events.countInStarted = true;
}

VersusEvents VersusMatch::step(const std::array<FrameInput, VersusPlayers>& inputs,
                               bool turnGuardPlaying) {
  VersusEvents events;
  switch (phase_) {
    case VersusPhase::CountIn:
      if (--phaseTimer_ <= 0) {
        phase_ = VersusPhase::Playing;
        events.playStarted = true;
      }
      break;
    case VersusPhase::Playing:
      if (paused_) {
        // The frame that resumes plays nothing; the boards move again on the next step.
        if (inputs[0].pausePressed() || inputs[1].pausePressed()) {
          paused_ = false;
          events.resumed = true;
        }
        break;
      }
      playFrame(inputs, turnGuardPlaying, events);
      break;
    case VersusPhase::RoundOver:
      if (--phaseTimer_ <= 0) startRound(events);
      break;
    case VersusPhase::MatchOver:
      if (phaseTimer_ > 0) --phaseTimer_;
      break;
  }
  return events;
}

void VersusMatch::playFrame(const std::array<FrameInput, VersusPlayers>& inputs,
                            bool turnGuardPlaying, VersusEvents& events) {
  // As in the one-player game the frame runs on to its end after a pause key.
  if (inputs[0].pausePressed() || inputs[1].pausePressed()) {
    paused_ = true;
    events.pausedNow = true;
  }
  for (int side = 0; side < VersusPlayers; ++side) {
    events.boards[side] = boards_[side].puzzle.step(inputs[side], turnGuardPlaying);
  }
  for (int side = 0; side < VersusPlayers; ++side) {
    const LineCheck& lines = events.boards[side].lines;
    // Left sends first, yet the outcome is the net difference: with nothing waiting, 3 from the
    // left and 2 from the right leave 3 waiting on the right, then cut to 1.
    sendStones(side, stonesFor(lines.eaten, lines.chainStep));
  }
  SilentSound quiet;
  for (int side = 0; side < VersusPlayers; ++side) {
    PlayEvents& e = events.boards[side];
    if (!e.lines.chainEnded || e.toppedOut) continue;
    dropStones(side);
    // The step tested for topping out before these stones fell, so the test is repeated in case
    // they took the spawn cell.
    e.toppedOut = boards_[side].puzzle.pair(quiet).checkTopOut();
  }
  const bool leftOut = events.boards[0].toppedOut, rightOut = events.boards[1].toppedOut;
  if (leftOut || rightOut) endRound(leftOut, rightOut, events);
}

void VersusMatch::sendStones(int side, int stones) {
  if (stones <= 0) return;
  VersusBoard& own = boards_[side];
  // An attack first cancels the sender's own waiting stones; only the rest reaches the other side
  // and counts as sent.
  const int cancelled = stones < own.waitingStones ? stones : own.waitingStones;
  own.waitingStones -= cancelled;
  own.stonesSent += stones - cancelled;
  boards_[1 - side].waitingStones += stones - cancelled;
}

void VersusMatch::dropStones(int side) {
  VersusBoard& b = boards_[side];
  const int count = b.waitingStones < StonesPerDrop ? b.waitingStones : StonesPerDrop;
  if (count == 0) return;
  // Takes off the whole batch, including stones lost to a full column; anything above
  // StonesPerDrop waits for a later chain end.
  b.waitingStones -= count;
  b.puzzle.playfield().dropStones(count, b.stoneCursor);
}

void VersusMatch::endRound(bool leftOut, bool rightOut, VersusEvents& events) {
  // A pause key pressed on the deciding frame has set this already.
  paused_ = false;
  if (leftOut && rightOut) {
    // A draw gives neither side a win, so the match goes on with another round.
    lastResult_ = RoundResult::Draw;
  } else {
    const int won = leftOut ? 1 : 0;
    boards_[won].roundsWon += 1;
    lastResult_ = won == 0 ? RoundResult::LeftWins : RoundResult::RightWins;
  }
  events.roundEnded = lastResult_;
  if (boards_[0].roundsWon >= RoundsToWin || boards_[1].roundsWon >= RoundsToWin) {
    phase_ = VersusPhase::MatchOver;
    phaseTimer_ = MatchOverMinFrames;
    events.matchEnded = true;
    return;
  }
  phase_ = VersusPhase::RoundOver;
  phaseTimer_ = RoundOverFrames;
}

}  // namespace pelundario
