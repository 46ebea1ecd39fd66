#include "offline_render.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "music/song_splitter.h"
#include "platform/platform.h"
#include "subcommand.h"
#include "synth/wav_writer.h"

namespace pelundario::mml {

bool readSong(const char* path, std::vector<uint8_t>& data) {
  const platform::ReadResult read = platform::readFile(path, data, MaxSongFileBytes);
  if (read != platform::ReadResult::Ok) {
    fail(platform::describeRead(read, path, MaxSongFileBytes).c_str());
    return false;
  }
  return true;
}

bool parseSeconds(const char* text, double& seconds) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text, &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
  if (value <= 0 || value > MaxSeconds) return false;
  seconds = value;
  return true;
}

OptionTaken takeWavOption(int argc, char** argv, int& i, WavOptions& options) {
  const char* arg = argv[i];
  const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
  if (std::strcmp(arg, "-o") == 0) {
    if (value == nullptr) {
      fail("-o needs an output file");
      return OptionTaken::Failed;
    }
    options.output = value;
  } else if (std::strcmp(arg, "--seconds") == 0) {
    if (!parseSeconds(value, options.seconds)) {
      fail("--seconds needs a number above 0, at most 600");
      return OptionTaken::Failed;
    }
  } else {
    return OptionTaken::No;
  }
  ++i;
  return OptionTaken::Yes;
}

uint64_t framesFor(double seconds) {
  const auto wanted = static_cast<uint64_t>(std::ceil(seconds * platform::SampleRate));
  const uint64_t blocks = (wanted + platform::BlockFrames - 1) / platform::BlockFrames;
  return blocks * platform::BlockFrames;
}

int renderToWav(const std::function<void(AudioOutput&)>& start, double seconds,
                const std::string& path) {
  auto engine = std::make_unique<SoundEngine>();
  AudioOutput out(*engine, nullptr);
  const uint64_t frames = framesFor(seconds);
  std::vector<int16_t> samples;
  samples.reserve(frames * 2);
  out.setBlockSink([&samples](const int16_t* block, int count) {
    samples.insert(samples.end(), block, block + count * 2);
  });
  start(out);
  out.renderUntil(frames);
  if (!writeWav(path, samples.data(), samples.size() / 2)) {
    return fail("cannot write the WAV file", path.c_str());
  }
  return 0;
}

}  // namespace pelundario::mml
