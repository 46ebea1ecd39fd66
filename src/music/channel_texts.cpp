// Channel texts, song starts and the built-in sound effects.
#include <cstring>

#include "music/mml_compiler.h"
#include "music/song_splitter.h"
#include "music/sound_effects.h"
#include "music/sound_engine.h"

namespace pelundario {

namespace {

bool validChannel(int channel) {
  return channel >= 0 && channel < EngineChannelCount;
}

}  // namespace

void SoundEngine::newChannelText(int channel) {
  if (!validChannel(channel)) return;
  freeChannelText(channel);
  texts_[channel].clear();
  channels_[channel].textOwned = 1;
}

void SoundEngine::newAllChannelTexts() {
  for (int i = 0; i < EngineChannelCount; ++i) newChannelText(i);
}

void SoundEngine::appendChannelText(int channel, const char* piece) {
  if (piece == nullptr) return;
  appendChannelText(channel, piece, std::strlen(piece));
}

void SoundEngine::appendChannelText(int channel, const char* piece, size_t length) {
  if (!validChannel(channel) || piece == nullptr) return;
  // A channel without a text has nowhere to put the piece.
  if (channels_[channel].textOwned == 0) return;
  texts_[channel].append(piece, length);
}

// Releasing keeps the string's storage, so effects do not allocate again.
void SoundEngine::freeChannelText(int channel) {
  if (!validChannel(channel)) return;
  if (channels_[channel].textOwned != 1) return;
  texts_[channel].clear();
  channels_[channel].textOwned = 0;
}

void SoundEngine::freeAllChannelTexts() {
  for (int i = EngineChannelCount - 1; i >= 0; --i) freeChannelText(i);
}

void SoundEngine::startChannels(const std::array<bool, ChannelCount>& flags) {
  for (int i = 0; i < ChannelCount; ++i) {
    if (flags[i]) startChannel(i);
  }
}

void SoundEngine::startChannel(int channel) {
  stopChannel(channel);
  clearProgram(channel);
  compileText(channel, texts_[channel].data(), texts_[channel].size());
  resetChannel(channel);
}

void SoundEngine::startAllChannels() {
  for (int i = 0; i < ChannelCount; ++i) {
    if (channels_[i].playing != 0) return;
  }
  clearAllPrograms();
  for (int i = 0; i < ChannelCount; ++i) compileText(i, texts_[i].data(), texts_[i].size());
  resetAllChannels();
}

void SoundEngine::playSong(const uint8_t* data, size_t length) {
  stageSong(data, length);
  startStagedSong();
}

// Gives the programs that a stop, a clear and a compilation of each channel's
// text leave: every byte a compilation does not write stays as it was.
void SoundEngine::stageSong(const uint8_t* data, size_t length) {
  StagedSong& song = *staged_;
  song.present = data != nullptr;
  if (!song.present) return;
  for (std::string& text : song.texts) text.clear();
  splitSong(data, length, [&song](int channel, const char* piece, size_t pieceLength) {
    song.texts[channel].append(piece, pieceLength);
  });
  for (int i = 0; i < ChannelCount; ++i) {
    uint8_t* program = song.programs[i].data();
    std::memcpy(program, channels_[i].program, ProgramSize);
    program[0] = EndChannel;
    MmlCompiler(program, i, song.texts[i].data(), song.texts[i].size()).compile();
  }
}

void SoundEngine::startStagedSong() {
  stopAllChannels();
  const StagedSong& song = *staged_;
  if (!song.present) return;
  for (int i = 0; i < ChannelCount; ++i) {
    std::memcpy(channels_[i].program, song.programs[i].data(), ProgramSize);
  }
  resetAllChannels();
  // A song start leaves every channel without a text, as if each had been
  // given the song's piece and had it freed after the compilation.
  for (int i = 0; i < ChannelCount; ++i) {
    texts_[i].clear();
    channels_[i].textOwned = 0;
  }
}

void SoundEngine::playSongPart(const uint8_t* data, size_t length) {
  stageSong(data, length);
  startStagedSongPart();
}

void SoundEngine::startStagedSongPart() {
  const StagedSong& song = *staged_;
  if (!song.present) return;
  for (int i = 0; i < MusicChannels; ++i) stopChannel(i);
  for (int i = 0; i < MusicChannels; ++i) {
    std::memcpy(channels_[i].program, song.programs[i].data(), ProgramSize);
  }
  for (int i = 0; i < MusicChannels; ++i) {
    resetChannel(i);
    texts_[i].clear();
    channels_[i].textOwned = 0;
  }
}

bool SoundEngine::stagedSongHasPart(int channel) const {
  return validChannel(channel) && staged_->present && !staged_->texts[channel].empty();
}

void SoundEngine::playChannelText(int channel, const char* text) {
  if (!validChannel(channel)) return;
  newChannelText(channel);
  appendChannelText(channel, text);
  startChannel(channel);
  freeChannelText(channel);
}

void SoundEngine::playChannelTextAt(int channel, const char* text, SoundPlace place) {
  channel += place.channelShift;
  if (!validChannel(channel)) return;
  if (channel >= ChannelCount) extraChannelsUsed_ = true;
  // "p" reads two digits at most: the pan goes in before the text's own commands.
  const int pan = place.pan < 1 ? 1 : place.pan > 15 ? 15 : place.pan;
  const char panText[] = {'p', static_cast<char>('0' + pan / 10), static_cast<char>('0' + pan % 10),
                          '\0'};
  newChannelText(channel);
  appendChannelText(channel, panText);
  appendChannelText(channel, text);
  startChannel(channel);
  freeChannelText(channel);
}

void SoundEngine::playEffect(int id) {
  const std::optional<SoundEffect> effect = soundEffectOf(id);
  if (!effect) return;
  const SoundEffectEntry& entry = soundEffectEntry(*effect);
  playChannelText(entry.channel, entry.text);
}

void SoundEngine::playEffectAt(int id, SoundPlace place) {
  const std::optional<SoundEffect> effect = soundEffectOf(id);
  if (!effect) return;
  const SoundEffectEntry& entry = soundEffectEntry(*effect);
  playChannelTextAt(entry.channel, entry.text, place);
}

}  // namespace pelundario
