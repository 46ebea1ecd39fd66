// The MML compiler on any text, then a few blocks of what it compiled,
// rendered by the real mixer and voices. The first byte picks the channel.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "synth/audio_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelundario;
  if (size == 0) return 0;
  const int channel = data[0] % ChannelCount;
  // The game hands zero-terminated texts over; a zero byte ends one early.
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  auto engine = std::make_unique<SoundEngine>();
  AudioOutput out(*engine, nullptr);
  out.playChannelText(channel, text.c_str());
  constexpr uint64_t Blocks = 4;  // 136 ms of sound
  out.renderUntil(Blocks * platform::BlockFrames);
  if (out.renderedFrames() != Blocks * platform::BlockFrames) fuzz::broken("whole blocks rendered");
  return 0;
}
