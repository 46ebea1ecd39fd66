// The byte form of ranking.dat: fifteen results and a check word, sixteen
// little-endian signed 32-bit words, 64 bytes with no header. Kept apart from
// the table so that reading and writing share one weight table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario {

constexpr int RankingValueCount = 15;   // three lists of five, in file order
constexpr size_t RankingFileSize = 64;  // bytes: 15 values and the check word

using RankingValues = std::array<int32_t, RankingValueCount>;
using RankingFileBytes = std::array<uint8_t, RankingFileSize>;

// The weighted sum of the values in 32-bit wrapping arithmetic.
int32_t rankingCheckWord(const RankingValues& values);

RankingFileBytes encodeRankingFile(const RankingValues& values);

// False when the file is shorter than 64 bytes or its check word does not
// match; values is then untouched. Bytes after the 64th are ignored.
bool decodeRankingFile(const std::vector<uint8_t>& bytes, RankingValues& values);

// Replaces the file at path atomically. When that fails and the path has
// directories, creates the missing ones (deepest first, as far as it can)
// and tries again, a bounded number of times. False when nothing was written.
bool writeRankingFile(const std::string& path, const RankingFileBytes& bytes,
                      platform::FileWriter& writer);

}  // namespace pelundario
