// The sound requests the game makes. The puzzle and the screens see only
// this interface; the sound engine implements it, and the audio output wraps
// it so that every request is safe against the render thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "music/sound_effects.h"

namespace pelundario {

class SoundRequests {
 public:
  virtual ~SoundRequests() = default;
  // Starts built-in effect 1..9 on its channel; other ids do nothing.
  virtual void playEffect(int id) = 0;
  void playEffect(SoundEffect effect) { playEffect(static_cast<int>(effect)); }
  // Starts one MML text alone on one channel (the sideways-move sound).
  virtual void playChannelText(int channel, const char* text) = 0;
  // Starts a whole song file's contents; absent data (nullptr) only stops.
  virtual void playSong(const uint8_t* data, size_t length) = 0;
  // Starts a song file's parts for the music channels 0..3 alone, together,
  // leaving the effects on channels 4..7 to play on: the music moving on
  // within a game. Where the channels cannot be told apart, a whole start.
  virtual void playSongPart(const uint8_t* data, size_t length) { playSong(data, length); }
  virtual void stopAllChannels() = 0;
  virtual bool isChannelPlaying(int channel) = 0;
  // Silences one channel at once: an online match's correction took back
  // the sound it plays. Outputs that keep no channels ignore it.
  virtual void stopChannel(int channel) { (void)channel; }

  // An effect or a channel text of one versus board, at its place. Without
  // places of their own (a recorder, a silent stand-in), as playEffect and
  // playChannelText.
  virtual void playEffectAt(int id, SoundPlace place) {
    (void)place;
    playEffect(id);
  }
  virtual void playChannelTextAt(int channel, const char* text, SoundPlace place) {
    (void)place;
    playChannelText(channel, text);
  }
};

// A sound output that keeps nothing, for the rules' quiet parts and for
// measurements that must not wait on audio.
class SilentSound final : public SoundRequests {
 public:
  void playEffect(int) override {}
  void playChannelText(int, const char*) override {}
  void playSong(const uint8_t*, size_t) override {}
  void stopAllChannels() override {}
  bool isChannelPlaying(int) override { return false; }
};

// One versus board's sounds: its every request goes to target at the
// board's place, so a board's match core can make its sounds as the
// one-player game makes them.
class BoardSound final : public SoundRequests {
 public:
  BoardSound(SoundRequests& target, SoundPlace place) : target_(&target), place_(place) {}
  void playEffect(int id) override { target_->playEffectAt(id, place_); }
  void playChannelText(int channel, const char* text) override {
    target_->playChannelTextAt(channel, text, place_);
  }
  void playSong(const uint8_t* data, size_t length) override { target_->playSong(data, length); }
  void stopAllChannels() override { target_->stopAllChannels(); }
  void stopChannel(int channel) override { target_->stopChannel(channel + place_.channelShift); }
  bool isChannelPlaying(int channel) override {
    return target_->isChannelPlaying(channel + place_.channelShift);
  }

 private:
  SoundRequests* target_;
  SoundPlace place_;
};

}  // namespace pelundario
