/*
 * Turns command-line values into a WAV render of whole sound blocks. parseSeconds bounds the
 * length, framesFor rounds it up to blocks, and renderToWav mixes that many frames through a block
 * sink into the file. The limit is itself a whole number of blocks, so a length that passes the
 * check still fits after rounding.
 */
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

namespace {

// The longest render: the whole blocks that fit a WAV file.
constexpr uint64_t MaxRenderFrames =
    WavFileWriter::MaxFrames / platform::BlockFrames * platform::BlockFrames;

}  // namespace

SecondsParse parseSeconds(const char* text, double& seconds) {
  if (text == nullptr || *text == '\0') return SecondsParse::NotANumber;
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an old value would reject good
  // input.
  errno = 0;
  const double value = std::strtod(text, &end);
  // "12x" stops at the x, and strtod also accepts "inf" and "nan", hence the isfinite test.
  if (errno != 0 || *end != '\0' || !std::isfinite(value) || value <= 0) {
    return SecondsParse::NotANumber;
  }
  // Compared before rounding up, so no value can overflow the frame count.
  if (value * platform::SampleRate > static_cast<double>(MaxRenderFrames)) {
    return SecondsParse::TooLong;
  }
  seconds = value;
  return SecondsParse::Ok;
}

// On No, i stays put, so the caller can still report or try the same argument.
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
    const SecondsParse parsed = parseSeconds(value, options.seconds);
    if (parsed == SecondsParse::NotANumber) {
      fail("--seconds needs a number above 0");
      return OptionTaken::Failed;
    }
    if (parsed == SecondsParse::TooLong) {
      fail("--seconds makes a WAV file over 4 GiB (at most 24347 seconds)", value);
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
  // With blocks of B frames, 2B + 1 wanted frames give 3B / B = 3 blocks, while exactly B give 1.
  const uint64_t blocks = (wanted + platform::BlockFrames - 1) / platform::BlockFrames;
  return blocks * platform::BlockFrames;
}

int renderToWav(const std::function<void(AudioOutput&)>& start, double seconds,
                const std::string& path) {
  const uint64_t frames = framesFor(seconds);
  WavFileWriter wav;
  if (!wav.open(path, frames)) return fail("cannot write the WAV file", path.c_str());
  auto engine = std::make_unique<SoundEngine>();
  AudioOutput out(*engine, nullptr);
  // The sink holds a reference to wav, which is declared before out and so outlives it.
  out.setBlockSink([&wav](const int16_t* block, int count) { wav.append(block, count); });
  // The request must come before renderUntil, or the frames would be mixed without it.
  start(out);
  out.renderUntil(frames);
  if (!wav.finish()) {
    // A failed finish must not leave a partial file at path.
    platform::removeUnfinishedFile(path);
    return fail("cannot write the WAV file", path.c_str());
  }
  return 0;
}

}  // namespace pelundario::mml
