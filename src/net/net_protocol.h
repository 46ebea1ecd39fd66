// The packets two copies of the game exchange in an online versus match.
// They carry only what a player pressed, never the state of a match: each
// side runs the whole match itself from both players' inputs. Every packet
// is decoded into fixed-size values after its size, its counts and its
// frame numbers are checked; nothing is allocated by a length that a
// packet carries, and no packet names a file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace pelundario {

// Raised whenever a packet's layout or meaning changes.
constexpr uint16_t NetProtocolVersion = 2;
constexpr uint16_t DefaultNetPort = 7650;
// Inputs a packet carries at most: every input the peer has not yet
// acknowledged is sent again in each packet, so a lost packet costs nothing
// while the window of unconfirmed frames is smaller than this.
constexpr int MaxInputsPerPacket = 32;
constexpr size_t MaxGameVersionLength = 32;
// The largest packet either side ever sends or accepts.
constexpr size_t MaxPacketSize = 256;

// One player's sample of one frame, as a replay line holds it.
struct NetInput {
  uint8_t directionMask = 0;  // MaskLeft | ..., 0..15
  uint32_t buttons = 0;       // the whole button-bits value
  bool operator==(const NetInput&) const = default;
};

enum class NetPacketType : uint8_t {
  Hello = 1,
  Inputs = 2,
  Checksum = 3,
  Bye = 4,
};

// The first packet of each side: what both must agree on before a frame runs.
struct HelloPacket {
  uint16_t protocolVersion = NetProtocolVersion;
  std::string gameVersion;  // at most MaxGameVersionLength printable bytes
  uint64_t rulesHash = 0;
  uint8_t inputDelay = 0;  // frames, 0..4
  // The seed the match is dealt from, never 0. Both sides send one; the
  // host's (the left player's) is the one the match is dealt from.
  uint32_t seed = 1;
  bool operator==(const HelloPacket&) const = default;
};

// The sender's inputs of frames firstFrame .. firstFrame + count - 1, and
// how far it has received the receiver's (ackFrame: every frame below it).
struct InputsPacket {
  uint32_t ackFrame = 0;
  uint32_t firstFrame = 0;
  uint8_t count = 0;
  std::array<NetInput, MaxInputsPerPacket> inputs{};
  bool operator==(const InputsPacket&) const = default;
};

// The checksum of the sender's whole match state after a confirmed frame.
struct ChecksumPacket {
  uint32_t frame = 0;
  uint64_t checksum = 0;
  bool operator==(const ChecksumPacket&) const = default;
};

enum class ByeReason : uint8_t {
  Quit = 1,          // the player left the match
  Mismatch = 2,      // versions or rules differ
  Desync = 3,        // the checksums of a confirmed frame differ
  BadPacket = 4,     // the peer sent something malformed
  MatchOver = 5,     // the match ended normally
};

// The goodbye says how many frames the match kept: the frames whose inputs
// the leaver knows and the other side surely has (the leaver's last inputs
// come before it, reliably), so that both sides' recordings end alike.
struct ByePacket {
  ByeReason reason = ByeReason::Quit;
  uint32_t frames = 0;
  bool operator==(const ByePacket&) const = default;
};

using NetPacket = std::variant<HelloPacket, InputsPacket, ChecksumPacket, ByePacket>;

// Appends the packet's bytes to out (at most MaxPacketSize).
void encodePacket(const NetPacket& packet, std::vector<uint8_t>& out);
// False, with a one-line reason, for anything that is not exactly one
// well-formed packet.
bool decodePacket(std::span<const uint8_t> bytes, NetPacket& packet, std::string& error);

}  // namespace pelundario
