/*
 * Turns interleaved stereo samples into WAV bytes, either whole in memory or block by block into
 * an open file. Both ways share the same header and sample helpers, which is why their bytes
 * agree. The streaming writer runs from open through the appends to finish and carries one failure
 * flag along: once a write fails, later appends are refused and the header is left unpatched, but
 * the file is still closed.
 */
#include "synth/wav_writer.h"

#include "platform/little_endian.h"
#include "platform/platform.h"

namespace pelundario {

namespace {

using platform::put16;
using platform::put32;

constexpr uint32_t HeaderBytes = 44;
constexpr uint16_t PcmFormat = 1;
constexpr uint16_t Channels = 2;
constexpr uint32_t SampleRate = 44100;  // frames per second
constexpr uint16_t BitsPerSample = 16;
constexpr uint16_t FrameBytes = Channels * BitsPerSample / 8;
// The RIFF size field counts all but the first 8 bytes, so 36 header bytes share its 32 bits with
// the data. That leaves 4294967259 bytes, or 1073741814 whole frames.
constexpr uint64_t MaxDataBytes = 0xFFFFFFFFull - (HeaderBytes - 8);
static_assert(WavFileWriter::MaxFrames == MaxDataBytes / FrameBytes);

void putTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

// The 44 header bytes for frames of sound (at most MaxFrames).
void putHeader(std::vector<uint8_t>& out, uint64_t frames) {
  const uint64_t dataBytes = frames * FrameBytes;
  putTag(out, "RIFF");
  put32(out, static_cast<uint32_t>(HeaderBytes - 8 + dataBytes));
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);  // fmt chunk bytes
  put16(out, PcmFormat);
  put16(out, Channels);
  put32(out, SampleRate);
  put32(out, SampleRate * FrameBytes);  // bytes per second
  put16(out, FrameBytes);               // block alignment
  put16(out, BitsPerSample);
  putTag(out, "data");
  put32(out, static_cast<uint32_t>(dataBytes));
}

void putSamples(std::vector<uint8_t>& out, const int16_t* samples, size_t frames) {
  // The cast keeps the two's complement bits: -1 goes out as FF FF.
  for (size_t i = 0; i < frames * 2; ++i) put16(out, static_cast<uint16_t>(samples[i]));
}

}  // namespace

std::vector<uint8_t> encodeWav(const int16_t* samples, size_t frames) {
  std::vector<uint8_t> out;
  if (frames > WavFileWriter::MaxFrames || (samples == nullptr && frames > 0)) return out;
  out.reserve(HeaderBytes + static_cast<uint64_t>(frames) * FrameBytes);
  putHeader(out, frames);
  putSamples(out, samples, frames);
  return out;
}

bool writeWav(const std::string& path, const int16_t* samples, size_t frames) {
  const std::vector<uint8_t> bytes = encodeWav(samples, frames);
  // Even zero frames encode to 44 bytes, so an empty result can only mean a refusal.
  return !bytes.empty() && platform::writeFile(path, bytes.data(), bytes.size());
}

WavFileWriter::~WavFileWriter() {
  finish();
}

bool WavFileWriter::open(const std::string& path, uint64_t plannedFrames) {
  finish();
  if (plannedFrames > MaxFrames) return false;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return false;
  frames_ = 0;
  failed_ = false;
  headerFrames_ = plannedFrames;
  bytes_.clear();
  putHeader(bytes_, headerFrames_);
  failed_ = std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size();
  return !failed_;
}

bool WavFileWriter::append(const int16_t* samples, size_t frames) {
  if (file_ == nullptr || failed_ || (samples == nullptr && frames > 0)) return false;
  // Written as a subtraction because frames_ never exceeds MaxFrames, while a sum with a huge
  // frames could wrap around.
  if (frames > MaxFrames - frames_) return false;
  bytes_.clear();
  putSamples(bytes_, samples, frames);
  if (std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size()) {
    failed_ = true;
    return false;
  }
  frames_ += frames;
  return true;
}

bool WavFileWriter::finish() {
  if (file_ == nullptr) return !failed_;
  if (!failed_ && frames_ != headerFrames_) {
    // Only a length that differs from the plan needs a seek, so a planned
    // file can also go to a pipe.
    bytes_.clear();
    putHeader(bytes_, frames_);
    failed_ = std::fseek(file_, 0, SEEK_SET) != 0 ||
              std::fwrite(bytes_.data(), 1, bytes_.size(), file_) != bytes_.size();
  }
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace pelundario
