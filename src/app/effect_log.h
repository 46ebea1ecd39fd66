// The sound requests of the game, passed on to the audio output and noted
// as they go: which effects one frame actually started, in call order, for
// the trace of a headless run.
#pragma once

#include <array>
#include <cstdint>

#include "music/sound_requests.h"

namespace pelundario {

class EffectLog final : public SoundRequests {
 public:
  static constexpr int Capacity = 64;  // entries per frame; more are dropped

  explicit EffectLog(SoundRequests& target) : target_(target) {}

  void playEffect(int id) override;
  void playChannelText(int channel, const char* text) override;
  // A versus board's sounds keep their place on the way through.
  void playEffectAt(int id, SoundPlace place) override;
  void playChannelTextAt(int channel, const char* text, SoundPlace place) override;
  void playSong(const uint8_t* data, size_t length) override;
  void playSongPart(const uint8_t* data, size_t length) override;
  void stopAllChannels() override;
  void stopChannel(int channel) override { target_.stopChannel(channel); }
  bool isChannelPlaying(int channel) override;

  void clear() { count_ = 0; }
  int count() const { return count_; }
  int entry(int index) const { return entries_[index]; }

 private:
  void note(int id);

  SoundRequests& target_;
  std::array<int8_t, Capacity> entries_{};
  int count_ = 0;
};

}  // namespace pelundario
