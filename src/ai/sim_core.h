// A silent copy of one player's match core for the computer player's
// search: the real puzzle with its real rules, on a screen with no pictures
// (every draw is refused at once) and a sound that plays nothing, so
// stepping it costs the rules alone and reaches no device or file.
//
// It is built from what a player sees (the field, the pair, the preview and
// the game's variables); its own piece generator is never the match's, so
// what it deals past the preview is filler the search never reads.
#pragma once

#include "core/frame_input.h"
#include "core/game_state.h"
#include "game/match.h"
#include "game/playfield.h"
#include "game/puzzle.h"
#include "gfx/screen.h"
#include "music/sound_requests.h"
#include "platform/platform.h"

namespace pelundario::ai {

// The shared sinks of every copy: one per computer player.
class SilentStage {
 public:
  SilentStage() = default;
  SilentStage(const SilentStage&) = delete;
  SilentStage& operator=(const SilentStage&) = delete;

  Screen& screen() { return screen_; }
  SoundRequests& sound() { return sound_; }

 private:
  class NoDisplay final : public platform::Display {
   public:
    void present(const uint32_t*) override {}
  };
  class NoSound final : public SoundRequests {
   public:
    void playEffect(int) override {}
    void playChannelText(int, const char*) override {}
    void playSong(const uint8_t*, size_t) override {}
    void stopAllChannels() override {}
    bool isChannelPlaying(int) override { return false; }
  };

  NoDisplay display_;
  Screen screen_{display_};
  NoSound sound_;
};

class SimCore {
 public:
  SimCore(SilentStage& stage, GameMode mode);
  SimCore(const SimCore& other);
  SimCore& operator=(const SimCore& other);

  // Takes a board as a player sees it.
  void load(const MatchVariables& values, const Playfield& field);

  // One play frame with this input, as the match runs it.
  void step(const FrameInput& input);

  const MatchVariables& vars() const { return puzzle_.match().vars(); }
  const Playfield& field() const { return field_(); }
  Playfield& editField() { return puzzle_.playfield(); }
  bool toppedOut() const { return flow_.gameState == GameState::GameOver; }

 private:
  const Playfield& field_() const { return const_cast<Puzzle&>(puzzle_).playfield(); }

  SilentStage* stage_;
  GameFlow flow_;
  Puzzle puzzle_;
};

}  // namespace pelundario::ai
