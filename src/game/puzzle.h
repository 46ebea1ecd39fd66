// The whole puzzle of one board: the piece generator, the game variables
// and the playfield, as plain values. A copy is a whole game of its own that
// steps apart from the original; copying makes no sound, draws nothing and
// touches no file, so a search or a rollback can copy, step and compare
// puzzles freely. The rules (FallingPair, GameRules) and the drawing
// (PlayScreen) are views made over it for the moment they are used.
//
// The one-player game owns one Puzzle for the program; its piece generator
// is never reseeded, so the kinds dealt continue from game to game.
#pragma once

#include <array>
#include <cstdint>

#include "core/frame_input.h"
#include "core/game_state.h"
#include "game/falling_pair.h"
#include "game/game_rules.h"
#include "game/match.h"
#include "game/piece_generator.h"
#include "game/play_screen.h"
#include "game/playfield.h"
#include "gfx/screen.h"
#include "music/sound_requests.h"

namespace pelundario {

// What one play step did: the sounds it asked for in call order, and how
// the game stands after it.
struct PlayEvents {
  static constexpr int SoundCapacity = 16;  // far more than one frame can ask for
  // Effect ids 1..9, and MoveSoundLogId for the sideways move.
  std::array<int8_t, SoundCapacity> sounds{};
  int soundCount = 0;
  bool finished = false;   // a timed game reached its end this frame
  bool toppedOut = false;  // the spawn cell is taken: the pair is halted
  LineCheck lines;         // what the line check of this frame found

  void addSound(int id) {
    if (soundCount < SoundCapacity) sounds[soundCount++] = static_cast<int8_t>(id);
  }
  // Asks for the sounds again, in their order, from a real sound output.
  void playOn(SoundRequests& sound) const;
};

class Puzzle {
 public:
  // When a game starts.
  void resetScore();
  // When the board is reset for a game of this mode: the field empties and
  // the variables take the mode's starting values; an endless game may
  // start at a higher level (GameRules::startAtLevel).
  void resetGame(GameMode mode, int startLevel = 1);
  // The same for the mode the match holds.
  void resetGame() { resetGame(match_.vars().mode); }

  // One frame of the rules with this frame's input: the pair's step, move,
  // turn and fall, the clock and the top-out test. turnGuardPlaying: the
  // channel that silences turns (TurnGuardChannel) is playing.
  PlayEvents step(const FrameInput& input, bool turnGuardPlaying);
  // The board as it stands, at the layout's places: gauges, field, preview,
  // the pair under control, lamps. The score line apart, as the play frame
  // shows the score after its step.
  void drawBoard(Screen& screen, const PlayLayout& layout) const;
  void drawScoreLine(Screen& screen, const PlayLayout& layout) const;

  // Views on this puzzle for the moment they are used.
  FallingPair pair(SoundRequests& sound) { return {sound, match_, field_, generator_}; }
  GameRules rules(SoundRequests& sound) { return {sound, match_}; }
  PlayScreen playScreen(Screen& screen) const { return {screen, match_, field_}; }

  Match& match() { return match_; }
  const Match& match() const { return match_; }
  Playfield& playfield() { return field_; }
  const Playfield& playfield() const { return field_; }
  PieceGenerator& generator() { return generator_; }
  const PieceGenerator& generator() const { return generator_; }

 private:
  PieceGenerator generator_;
  Match match_;
  Playfield field_;
};

// The one-player play frame as the play screen runs it, in its fixed order:
// pause test, the play picture, the rules' step, its sounds, the score line,
// and the end of the game the step reports, written to the flow. A later end
// of the game overrides the pause.
void playSoloFrame(Puzzle& puzzle, GameFlow& flow, Screen& screen, SoundRequests& sound,
                   const FrameInput& input);

}  // namespace pelundario
