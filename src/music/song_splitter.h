// Splits the contents of a song file into channel pieces: a line whose first
// byte is "0".."7" or "A".."H" carries MML for that channel, every other line
// is a comment. A CR and the byte after it end a line; the last line may
// lack them. Never reads past the given length.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pelundario {

// The most of a song file the game reads. Eight channels of 2048-byte
// programs come from far less MML than this; the rest is room for comments.
constexpr size_t MaxSongFileBytes = 512 * 1024;  // bytes

// Returns the channel a line's first byte names, or -1 for a comment line.
constexpr int channelDesignator(uint8_t b) {
  if (b >= '0' && b <= '7') return b - '0';
  if (b >= 'A' && b <= 'H') return b - 'A';
  return -1;
}

// Calls append(channel, piece, pieceLength) for every channel line in file
// order, the piece being the line after its designator up to the CR.
template <typename Append>
void splitSong(const uint8_t* data, size_t length, Append&& append) {
  if (data == nullptr) return;
  constexpr uint8_t CarriageReturn = 13;
  size_t at = 0;
  while (at < length) {
    const int channel = channelDesignator(data[at]);
    if (channel >= 0) ++at;
    const size_t start = at;
    while (at < length && data[at] != CarriageReturn) ++at;
    if (channel >= 0) append(channel, reinterpret_cast<const char*>(data + start), at - start);
    // The byte after the CR is skipped whatever it is, even past the end.
    at += 2;
  }
}

}  // namespace pelundario
