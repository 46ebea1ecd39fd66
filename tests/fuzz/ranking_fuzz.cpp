// ranking.dat of any bytes (the first 64 of the input), then the results in
// the rest of the input (a mode byte and a little-endian 32-bit value each)
// sorted in, saved and read back: what was saved must be what comes back.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gfx/screen.h"
#include "ranking/ranking_file.h"
#include "ranking/ranking_table.h"
#include "support/null_display.h"

namespace {

using namespace pelundario;

using test::NullDisplay;

class CountingBox final : public platform::MessageBox {
 public:
  void show(const char*) override { ++shown; }
  int shown = 0;
};

// The table names a damaged file on stderr every time; thousands of runs a
// second would drown the fuzzer's own report.
class QuietStderr {
 public:
  QuietStderr() : saved_(::dup(2)) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    ::close(null);
  }
  ~QuietStderr() {
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_;
};

int32_t word(const uint8_t* at) {
  return static_cast<int32_t>(at[0] | (at[1] << 8) | (at[2] << 16) |
                              (static_cast<uint32_t>(at[3]) << 24));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t fileBytes = size < RankingFileSize ? size : RankingFileSize;
  const std::vector<uint8_t> file(data, data + fileBytes);
  RankingValues values{};
  if (decodeRankingFile(file, values)) {
    const RankingFileBytes again = encodeRankingFile(values);
    if (!std::equal(again.begin(), again.end(), file.begin())) fuzz::broken("decode then encode");
  }

  const std::string path = fuzz::scratchDir() + "/ranking.dat";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return 0;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  std::remove((path + ".bad").c_str());

  NullDisplay display;
  Screen screen(display);
  platform::FileWriter writer;
  CountingBox box;
  QuietStderr quiet;
  RankingTable table(screen, writer, box, path);
  table.loadRanking();
  for (size_t at = fileBytes; at + 5 <= size; at += 5) {
    const GameMode mode = static_cast<GameMode>(data[at] % 3);
    // Only what a game can produce: scores from 0 up, times of 1 s up to a day.
    const uint32_t raw = static_cast<uint32_t>(word(data + at + 1));
    const int32_t value = mode == GameMode::ScoreAttack ? static_cast<int32_t>(1 + raw % 86400)
                                                        : static_cast<int32_t>(raw & 0x7FFFFFFF);
    table.insertResult(mode, value);
  }
  table.saveRanking();
  if (box.shown != 0) fuzz::broken("saving into a writable folder succeeds");

  RankingTable reloaded(screen, writer, box, path);
  reloaded.loadRanking();
  for (GameMode mode : {GameMode::Endless, GameMode::TwoMinutes, GameMode::ScoreAttack}) {
    if (reloaded.entries(mode) != table.entries(mode)) fuzz::broken("what was saved reads back");
  }
  return 0;
}
