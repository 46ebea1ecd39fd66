// Command lines of any bytes (arguments separated by zero bytes): a parse
// either fails with one line or gives options that make sense together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelundario;
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size && args.size() <= 64; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  Options options;
  std::string error;
  if (!parseOptions(args, options, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) fuzz::broken("one-line error");
    return 0;
  }
  if (options.help || options.version) return 0;
  // An arena plays computer against computer: it needs no replay, and takes none.
  if (options.arena && (!options.headless || !options.replay.empty()))
    fuzz::broken("--arena only headless and without a replay");
  if (options.headless && options.replay.empty() && !options.arena)
    fuzz::broken("--headless has its replay or an arena");
  if (!options.headless && (options.frames || !options.trace.empty() ||
                            !options.screenshot.empty() || !options.wav.empty()))
    fuzz::broken("headless-only options only with --headless");
  return 0;
}
