#include "ranking/ranking_file.h"

#include "platform/little_endian.h"

namespace pelundario {

namespace {

// One weight per file position. Distinct primes of very different sizes; all
// are odd, so changing any single value by any amount changes the sum.
constexpr std::array<uint32_t, RankingValueCount> CheckWeights = {
    3u,         61u,        797u,       7919u,    65537u,      104729u,     1299709u,   15485863u,
    179424673u, 433494437u, 998244353u, 1000003u, 2147483647u, 1610612741u, 805306457u,
};

constexpr size_t WordBytes = 4;  // bytes per little-endian word

void putWord(uint8_t* out, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < WordBytes; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t getWord(const uint8_t* in) {
  return static_cast<int32_t>(platform::read32(in));
}

// Creates the deepest missing directory of path that can be created now,
// walking from the last separator towards the first. True only when it made
// one: if the deepest directory is already there, another write attempt
// would fail the same way.
bool createOneParent(const std::string& path, platform::FileWriter& writer) {
  size_t cut = path.rfind('/');
  while (cut != std::string::npos && cut > 0) {
    switch (writer.createDirectory(path.substr(0, cut))) {
      case platform::DirectoryMade::Created:
        return true;
      case platform::DirectoryMade::AlreadyThere:
        return false;
      case platform::DirectoryMade::Failed:
        break;
    }
    cut = path.rfind('/', cut - 1);
  }
  return false;
}

}  // namespace

int32_t rankingCheckWord(const RankingValues& values) {
  uint32_t sum = 0;
  for (int i = 0; i < RankingValueCount; ++i)
    sum += static_cast<uint32_t>(values[i]) * CheckWeights[i];
  return static_cast<int32_t>(sum);
}

RankingFileBytes encodeRankingFile(const RankingValues& values) {
  RankingFileBytes bytes{};
  for (int i = 0; i < RankingValueCount; ++i) putWord(&bytes[i * WordBytes], values[i]);
  putWord(&bytes[RankingValueCount * WordBytes], rankingCheckWord(values));
  return bytes;
}

bool decodeRankingFile(const std::vector<uint8_t>& bytes, RankingValues& values) {
  if (bytes.size() < RankingFileSize) return false;
  RankingValues read{};
  for (int i = 0; i < RankingValueCount; ++i) read[i] = getWord(&bytes[i * WordBytes]);
  if (getWord(&bytes[RankingValueCount * WordBytes]) != rankingCheckWord(read)) return false;
  values = read;
  return true;
}

bool writeRankingFile(const std::string& path, const RankingFileBytes& bytes,
                      platform::FileWriter& writer) {
  if (writer.replaceFile(path, bytes.data(), bytes.size())) return true;
  // Each round creates one missing level, so there are at most as many
  // rounds as separators.
  size_t rounds = 0;
  for (char c : path) rounds += c == '/' ? 1 : 0;
  for (size_t round = 0; round < rounds; ++round) {
    if (!createOneParent(path, writer)) return false;
    if (writer.replaceFile(path, bytes.data(), bytes.size())) return true;
  }
  return false;
}

}  // namespace pelundario
