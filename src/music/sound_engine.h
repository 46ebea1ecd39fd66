// The eight channels with their programs and texts, and every request that
// changes them: stop, compile, reset, step, songs and effects. Not thread
// safe by itself: the audio output wraps each request in its lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "music/channel.h"
#include "music/sound_requests.h"

namespace pelundario {

class SoundEngine : public SoundRequests {
 public:
  // Allocates the eight programs once and gives every channel its
  // engine-start values: stopped, key up, silent filter, mixGain 1.0.
  SoundEngine();
  ~SoundEngine() override;
  SoundEngine(const SoundEngine&) = delete;
  SoundEngine& operator=(const SoundEngine&) = delete;

  Channel& channel(int index) { return channels_[index]; }
  const Channel& channel(int index) const { return channels_[index]; }

  // Channel record.
  bool isChannelPlaying(int channel) override;
  void clearProgram(int channel);
  void clearAllPrograms();
  void stopChannel(int channel) override;
  void stopAllChannels() override;

  // Compiler: text is zero-terminated; length is taken up to the zero.
  void compileChannel(int channel, const char* text);

  // Sequencer.
  void resetEnvelope(int channel);
  void resetChannel(int channel);
  void resetAllChannels();
  void stepChannel(int channel);
  double noteDuration(int channel, int ticks) const;  // samples
  static double notePitch(int note, int detune);      // Hz

  // Channel texts, songs and effects.
  void newChannelText(int channel);
  void newAllChannelTexts();
  void appendChannelText(int channel, const char* piece);
  void appendChannelText(int channel, const char* piece, size_t length);
  void freeChannelText(int channel);
  void freeAllChannelTexts();
  void startChannels(const std::array<bool, ChannelCount>& flags);
  void startAllChannels();
  void playSong(const uint8_t* data, size_t length) override;
  // playSong in two halves, so that a caller sharing the channels with a
  // render thread holds its lock only for the second: stageSong splits and
  // compiles the song into a staging copy and changes no channel (it reads
  // the programs, which only the requesting thread ever writes);
  // startStagedSong stops every channel, hands the staged programs over and
  // starts them. data == nullptr stages a start that only stops.
  void stageSong(const uint8_t* data, size_t length);
  void startStagedSong();
  void playSongPart(const uint8_t* data, size_t length) override;
  // startStagedSong for the music channels alone: stops, hands over and
  // starts channels 0..MusicChannels-1; the others play on.
  void startStagedSongPart();
  // Whether the song staged last has a part for channel.
  bool stagedSongHasPart(int channel) const;
  void playChannelText(int channel, const char* text) override;
  void playEffect(int id) override;
  void playEffectAt(int id, SoundPlace place) override;
  void playChannelTextAt(int channel, const char* text, SoundPlace place) override;
  // How many channels the mixer sums: ChannelCount until one of the extra
  // channels has been started, then EngineChannelCount.
  int mixedChannelCount() const { return extraChannelsUsed_ ? EngineChannelCount : ChannelCount; }

 private:
  // Compiles length bytes; a zero byte inside is skipped like any non-command.
  void compileText(int channel, const char* text, size_t length);
  // Stops, clears, compiles the channel's text into it and starts it.
  void startChannel(int channel);

  struct StagedSong {
    bool present = false;
    std::array<std::string, ChannelCount> texts;  // storage kept from song to song
    std::array<std::array<uint8_t, ProgramSize>, ChannelCount> programs{};
  };

  std::array<Channel, EngineChannelCount> channels_{};
  std::unique_ptr<StagedSong> staged_ = std::make_unique<StagedSong>();
  std::array<std::unique_ptr<uint8_t[]>, EngineChannelCount> programs_{};
  std::array<std::string, EngineChannelCount> texts_{};
  bool extraChannelsUsed_ = false;
};

}  // namespace pelundario
