// A recorded game played on a second instance of the game core for the
// attract mode: its own game flow, input state, puzzle (with its own piece
// generator, started in the state the recording was made from, so the
// recording replays the game it recorded) and its own throwaway ranking. It shares
// only what a player's games never read back: the drawing surface, the
// sound output and the song texts. Nothing it does reaches the player's
// selectedMode, piece sequence, ranking or ranking.dat.
#pragma once

#include <cstdint>

#include "app/screens/game_screens.h"
#include "app/run/replay.h"
#include "app/song_texts.h"
#include "core/game_state.h"
#include "game/puzzle.h"
#include "gfx/screen.h"
#include "input/input_state.h"
#include "music/sound_requests.h"
#include "platform/platform.h"
#include "ranking/ranking_table.h"
#include "synth/audio_output.h"

namespace pelundario {

// "DEMO" over the top of the play screen's right-hand panel, clear of the
// field, the preview and the score line.
constexpr const char* DemoLabel = trNoop("DEMO");
void drawDemoLabel(Screen& screen, const Catalog& catalog);

// How long a demo shows its end screen before the title returns; its
// recording may not wait for the jingle the way the recorded run did.
constexpr int DemoEndScreenFrames = 4 * 60;  // frames
// A recording that has not started its game within this many title frames
// is given up rather than run through in one go.
constexpr int DemoLeadInLimit = 20 * 60;  // frames

class DemoGame {
 public:
  // recording: a whole run as --record writes it, frame 1 being the loading
  // frame. It must outlive the demo. deal: the state the demo's piece
  // generator starts in.
  DemoGame(const Replay& recording, uint32_t deal, Screen& screen, AudioOutput& audio,
           SongTexts& songs, const Catalog& catalog);
  DemoGame(const DemoGame&) = delete;
  DemoGame& operator=(const DemoGame&) = delete;

  // Runs the recording's title frames at once and silently, up to the frame
  // that starts its game. False when it never starts one.
  bool skipLeadIn();
  // One frame of the recorded game, drawn with the demo label. False once
  // the demo is over (its recording ran out, or its end screen has been
  // shown long enough); nothing is run then.
  bool frame();
  // True when the last frame drew anything.
  bool takeRedraw();

  const GameFlow& flow() const { return flow_; }
  const Puzzle& puzzle() const { return puzzle_; }
  const RankingTable& ranking() const { return ranking_; }

 private:
  // Passes requests on to the sound output while open; the silent lead-in
  // closes it so that the title song does not restart for one block.
  class SoundGate final : public SoundRequests {
   public:
    explicit SoundGate(SoundRequests& target) : target_(target) {}
    void playEffect(int id) override {
      if (open) target_.playEffect(id);
    }
    void playChannelText(int channel, const char* text) override {
      if (open) target_.playChannelText(channel, text);
    }
    void playSong(const uint8_t* data, size_t length) override {
      if (open) target_.playSong(data, length);
    }
    void playSongPart(const uint8_t* data, size_t length) override {
      if (open) target_.playSongPart(data, length);
    }
    void stopAllChannels() override {
      if (open) target_.stopAllChannels();
    }
    void stopChannel(int channel) override { target_.stopChannel(channel); }
    bool isChannelPlaying(int channel) override { return target_.isChannelPlaying(channel); }
    bool open = true;

   private:
    SoundRequests& target_;
  };
  class SilentMessageBox final : public platform::MessageBox {
   public:
    void show(const char*) override {}
  };
  // A demo opens no options screen (its screens get no shell input); if it
  // did, it would change and keep nothing.
  class NoOptions final : public OptionsHost {
   public:
    const Settings& settings() const override { return settings_; }
    void applySettings(const Settings&) override {}
    void saveSettings() override {}
    void quit() override {}
    std::string padName() override { return {}; }

   private:
    Settings settings_;
  };

  void step();
  bool over() const;

  const Replay& recording_;
  Screen& screen_;
  SoundGate sound_;
  platform::FileWriter writer_;  // never used: the demo's table lives in memory only
  SilentMessageBox messageBox_;
  NoOptions options_;
  GameFlow flow_;
  InputState input_;
  Puzzle puzzle_;
  RankingTable ranking_;
  const Catalog& catalog_;
  GameScreens screens_;
  uint64_t nextFrame_ = 2;  // frame 1 of a recording is the loading frame
  int endScreenFrames_ = 0;
  bool gameStarted_ = false;
};

}  // namespace pelundario
