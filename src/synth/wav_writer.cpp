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
constexpr uint64_t MaxDataBytes = 0xFFFFFFFFull - (HeaderBytes - 8);

void putTag(std::vector<uint8_t>& out, const char* tag) {
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<uint8_t> encodeWav(const int16_t* samples, size_t frames) {
  std::vector<uint8_t> out;
  const uint64_t dataBytes = static_cast<uint64_t>(frames) * FrameBytes;
  if (dataBytes > MaxDataBytes || (samples == nullptr && frames > 0)) return out;

  out.reserve(HeaderBytes + dataBytes);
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
  for (size_t i = 0; i < frames * 2; ++i) put16(out, static_cast<uint16_t>(samples[i]));
  return out;
}

bool writeWav(const std::string& path, const int16_t* samples, size_t frames) {
  const std::vector<uint8_t> bytes = encodeWav(samples, frames);
  return !bytes.empty() && platform::writeFile(path, bytes.data(), bytes.size());
}

}  // namespace pelundario
