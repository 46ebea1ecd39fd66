/*
 * Forwards each sound request to target_ and lists the effects among them; songs, stops and
 * queries pass through unlisted. The list grows until clear, so it covers one frame only if
 * cleared between frames.
 */
#include "app/effect_log.h"

namespace pelundario {

void EffectLog::note(int id) {
  // A full log keeps its first entries. Ids must fit an int8_t.
  if (count_ < Capacity) entries_[count_++] = static_cast<int8_t>(id);
}

void EffectLog::playEffect(int id) {
  target_.playEffect(id);
  // Ids outside the built-in set start nothing, so they are not logged.
  if (soundEffectOf(id)) note(id);
}

void EffectLog::playChannelText(int channel, const char* text) {
  target_.playChannelText(channel, text);
  // A text has no effect id, so one shared id marks it, whatever the channel.
  note(MoveSoundLogId);
}

void EffectLog::playEffectAt(int id, SoundPlace place) {
  target_.playEffectAt(id, place);
  if (soundEffectOf(id)) note(id);
}

void EffectLog::playChannelTextAt(int channel, const char* text, SoundPlace place) {
  target_.playChannelTextAt(channel, text, place);
  note(MoveSoundLogId);
}

void EffectLog::playSong(const uint8_t* data, size_t length) {
  target_.playSong(data, length);
}

void EffectLog::playSongPart(const uint8_t* data, size_t length) {
  target_.playSongPart(data, length);
}

void EffectLog::stopAllChannels() {
  target_.stopAllChannels();
}

bool EffectLog::isChannelPlaying(int channel) {
  return target_.isChannelPlaying(channel);
}

}  // namespace pelundario
