// What the WAV-writing subcommands (render, effect, text) share: reading a
// song file, the --seconds and -o options, and rendering a start request in
// lock-step from sample 0 into a WAV file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "subcommand.h"
#include "synth/audio_output.h"

namespace pelundario::mml {

constexpr double DefaultSeconds = 30;

// Reads a song file whole; false with a message on stderr when it cannot.
bool readSong(const char* path, std::vector<uint8_t>& data);

// Whether a --seconds value was taken.
enum class SecondsParse { Ok, NotANumber, TooLong };

// Parses a --seconds value: a number above 0 whose whole blocks fit a WAV
// file (about 6.7 hours: the format's sizes are 32-bit).
SecondsParse parseSeconds(const char* text, double& seconds);

// The options every WAV-writing subcommand takes.
struct WavOptions {
  const char* output = nullptr;  // -o OUT.wav
  double seconds = DefaultSeconds;
};

// Takes argv[i] (and its value, advancing i) when it is -o or --seconds;
// Failed after the one-line error.
OptionTaken takeWavOption(int argc, char** argv, int& i, WavOptions& options);

// Frames of a render of the given length, rounded up to whole blocks.
uint64_t framesFor(double seconds);

// Runs start on a fresh engine's lock-step output, renders whole blocks
// covering seconds, and streams them to path as they are mixed. The process
// exit code.
int renderToWav(const std::function<void(AudioOutput&)>& start, double seconds,
                const std::string& path);

}  // namespace pelundario::mml
