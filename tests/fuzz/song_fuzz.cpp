// A song file of any bytes: the splitter, then playSong and a few rendered
// blocks of all eight channels together.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "music/song_splitter.h"
#include "synth/audio_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelundario;
  if (size > MaxSongFileBytes) return 0;  // the game never reads more
  splitSong(data, size, [data, size](int channel, const char* piece, size_t length) {
    if (channel < 0 || channel >= ChannelCount) fuzz::broken("a channel the file can name");
    if (piece < reinterpret_cast<const char*>(data) ||
        piece + length > reinterpret_cast<const char*>(data) + size)
      fuzz::broken("a piece inside the data");
  });
  auto engine = std::make_unique<SoundEngine>();
  AudioOutput out(*engine, nullptr);
  out.playSong(size > 0 ? data : nullptr, size);
  out.renderUntil(3 * platform::BlockFrames);
  out.freeAllChannelTexts();
  return 0;
}
