// Test helpers for the music language: program dumps and a countdown loop
// that drives a channel the way the voice renderer does.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

#include "music/sound_engine.h"

namespace pelundario::test {

// The program as the composer tool prints it: hex bytes from byte 0 through
// the first 255 at an even offset.
inline std::string dumpProgram(const Channel& c) {
  std::string out;
  char hex[4];
  for (int at = 0; at < ProgramSize; at += 2) {
    std::snprintf(hex, sizeof hex, "%02x", c.program[at]);
    out += out.empty() ? "" : " ";
    out += hex;
    if (c.program[at] == EndProgram) break;
    std::snprintf(hex, sizeof hex, " %02x", c.program[at + 1]);
    out += hex;
  }
  return out;
}

// Prepares a channel as a channel start does (stop, clear, compile).
inline std::string compileToDump(SoundEngine& engine, int channel, const std::string& text) {
  engine.stopChannel(channel);
  engine.clearProgram(channel);
  engine.compileChannel(channel, text.c_str());
  return dumpProgram(engine.channel(channel));
}

// One output sample of the voice's timing contract. Returns true when the
// sample ended in a step that left a note sounding (the step played a Note).
inline bool runSample(SoundEngine& engine, int channel) {
  Channel& c = engine.channel(channel);
  if (c.playing == 0) return false;
  c.envelopeRestart = 0;  // the voice takes the restart on the sample after key-on
  c.timeLeft -= 1;
  c.gateLeft -= 1;
  if (c.gateLeft < 1 && c.tie == 0) c.keyOn = 0;
  if (c.timeLeft >= 1) return false;
  engine.stepChannel(channel);
  return c.playing != 0 && c.keyOn == 1;
}

// Names a note-number pitch as "c", "c+" ... "b" (octave not shown).
inline std::string noteName(double hz) {
  static const char* const names[12] = {"c",  "c+", "d",  "d+", "e",  "f",
                                        "f+", "g",  "g+", "a",  "a+", "b"};
  const long n = std::lround(12 * std::log2(hz / 440.0) + 57);
  return names[((n % 12) + 12) % 12];
}

struct Played {
  std::string notes;     // "c d c" in order of starting
  std::string attacks;   // one letter per note: "A" new attack, "L" legato
  bool playing = false;  // still playing when the run ended
  long samples = 0;      // samples run
};

// Starts text alone on channel and runs it until maxNotes notes started, the
// channel stopped or maxSamples samples passed.
inline Played playText(SoundEngine& engine, int channel, const char* text, size_t maxNotes,
                       long maxSamples = 2'000'000) {
  Played out;
  const Channel& c = engine.channel(channel);
  auto record = [&] {
    out.notes += out.notes.empty() ? "" : " ";
    out.notes += noteName(c.baseFrequency);
    out.attacks += c.envelopeRestart == 1 ? "A" : "L";
  };
  engine.playChannelText(channel, text);
  if (c.playing != 0 && c.keyOn == 1) record();
  while (c.playing != 0 && out.attacks.size() < maxNotes && out.samples < maxSamples) {
    ++out.samples;
    if (runSample(engine, channel)) record();
  }
  out.playing = c.playing != 0;
  return out;
}

}  // namespace pelundario::test
