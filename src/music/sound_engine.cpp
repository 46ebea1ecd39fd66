/*
 * Gives each channel a fixed program buffer, which the compiler fills in place and the sequencer
 * then reads. A playing channel must be stopped before new text can be compiled into it, and a
 * reset then starts it. The methods here ignore channel numbers out of range.
 */
#include "music/sound_engine.h"

#include <cstring>

#include "music/mml_compiler.h"

namespace pelundario {

namespace {

// Enough for every built-in effect, so effects never grow a text.
constexpr size_t InitialTextCapacity = 128;  // bytes

}  // namespace

SoundEngine::SoundEngine() {
  for (int i = 0; i < EngineChannelCount; ++i) {
    // Zero-filled, so bytes that no compilation writes read the same every run.
    programs_[i] = std::make_unique<uint8_t[]>(ProgramSize);
    Channel& c = channels_[i];
    // Borrowed: programs_ keeps ownership, so its buffers must stay put while channels point at
    // them.
    c.program = programs_[i].get();
    c.program[0] = EndChannel;
    c.pc = 0;
    c.keyOn = 0;
    c.playing = 0;
    c.noiseLevel = 0;
    c.filterLeft = 0;
    c.filterRight = 0;
    c.textOwned = 0;
    c.mixGain = 1.0;
    texts_[i].reserve(InitialTextCapacity);
  }
  resetEnvelope(0);
}

SoundEngine::~SoundEngine() = default;

bool SoundEngine::isChannelPlaying(int channel) {
  if (channel < 0 || channel >= EngineChannelCount) return false;
  return channels_[channel].playing != 0;
}

void SoundEngine::clearProgram(int channel) {
  if (channel < 0 || channel >= EngineChannelCount) return;
  // Only entry 0's opcode changes; playing and pc stay as they were.
  channels_[channel].program[0] = EndChannel;
}

void SoundEngine::clearAllPrograms() {
  for (int i = 0; i < EngineChannelCount; ++i) clearProgram(i);
}

void SoundEngine::stopChannel(int channel) {
  if (channel < 0 || channel >= EngineChannelCount) return;
  Channel& c = channels_[channel];
  c.keyOn = 0;
  c.playing = 0;
  c.program[0] = EndProgram;
  c.pc = 0;
  // Points at the EndProgram just written, so loopedPartTakesTime finds no note and a restart
  // stops instead of wrapping.
  c.loopPoint = 0;
}

void SoundEngine::stopAllChannels() {
  for (int i = 0; i < EngineChannelCount; ++i) stopChannel(i);
}

void SoundEngine::compileChannel(int channel, const char* text) {
  compileText(channel, text, text == nullptr ? 0 : std::strlen(text));
}

void SoundEngine::compileText(int channel, const char* text, size_t length) {
  if (channel < 0 || channel >= EngineChannelCount) return;
  // Compiling would overwrite entries stepChannel is still reading.
  if (channels_[channel].playing != 0) return;
  // Empty text writes only the terminator at byte 2, so entry 0 survives, such as clearProgram's
  // EndChannel.
  MmlCompiler(channels_[channel].program, channel, text, length).compile();
}

}  // namespace pelundario
