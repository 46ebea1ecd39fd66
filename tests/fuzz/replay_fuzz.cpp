// Replay text of any bytes: what parses must serialise to text that parses
// to the same replay, and that text must be a fixed point.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/run/replay.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelundario;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Replay replay;
  std::string error;
  if (!Replay::parse(text, replay, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) fuzz::broken("one-line error");
    return 0;
  }
  if (replay.length() > Replay::MaxFrames) fuzz::broken("at most MaxFrames frames");
  const std::string serialized = replay.serialize();
  Replay again;
  if (!Replay::parse(serialized, again, error)) fuzz::broken("serialised text parses");
  if (!(again == replay)) fuzz::broken("serialise then parse gives the same replay");
  if (again.serialize() != serialized) fuzz::broken("serialised text is a fixed point");
  const uint64_t length = replay.length();
  for (uint64_t k : {uint64_t{0}, uint64_t{1}, length / 2, length, length + 1}) {
    const ReplayFrame f = replay.frame(k);
    if (f.directionMask < 0 || f.directionMask > 15 || f.buttons < 0)
      fuzz::broken("frames hold what the format allows");
  }
  return 0;
}
