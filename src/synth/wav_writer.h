// Writes mixed sound as a plain WAV file: 16-bit stereo PCM at 44100 Hz,
// the canonical 44-byte header, little-endian. Used for --wav and the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace pelundario {

// The whole file in memory; empty when the data would not fit a WAV's 32-bit
// size fields. samples holds frames x 2 values, left first.
std::vector<uint8_t> encodeWav(const int16_t* samples, size_t frames);

// Writes encodeWav's bytes to path. False when encoding or writing fails.
bool writeWav(const std::string& path, const int16_t* samples, size_t frames);

// A WAV file written block by block as the sound is mixed, so that its
// length costs no memory: the header goes first with the planned length,
// the samples follow as they come, and finish() patches the sizes when the
// length came out different. The bytes are encodeWav's for the same sound.
class WavFileWriter {
 public:
  // The most frames a WAV file holds: its size fields are 32-bit (4 GiB).
  static constexpr uint64_t MaxFrames = (0xFFFFFFFFull - 36) / 4;

  WavFileWriter() = default;
  ~WavFileWriter();  // finishes a file still open
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  // Creates or truncates path and writes the header for plannedFrames
  // (a guess is fine: the sizes are patched when it was wrong). False when
  // the file cannot be created or plannedFrames is over MaxFrames.
  bool open(const std::string& path, uint64_t plannedFrames = 0);
  // Appends frames x 2 samples, left first. False, writing nothing of this
  // call, when the file would grow past MaxFrames; false after any failed
  // write.
  bool append(const int16_t* samples, size_t frames);
  // Patches the sizes if needed and closes the file. False when any step
  // since open failed. Does nothing more when called again.
  bool finish();

  bool isOpen() const { return file_ != nullptr; }
  uint64_t frames() const { return frames_; }

 private:
  std::FILE* file_ = nullptr;
  uint64_t headerFrames_ = 0;  // the length the header on disk states
  uint64_t frames_ = 0;
  bool failed_ = false;
  std::vector<uint8_t> bytes_;  // one append's samples in file order, reused
};

}  // namespace pelundario
