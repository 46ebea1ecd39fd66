/*
 * Turns packets into bytes and back. encodePacket() writes a type byte and then the fields in a
 * fixed order; decodePacket() checks the size, picks a branch by the type byte and reads the same
 * order through a Reader, which refuses to run past the end. The two must change together, with
 * NetProtocolVersion raised. Decoding also enforces the value ranges that NetPeer relies on, and a
 * refusal leaves a one-line reason in error.
 */
#include "net/net_protocol.h"

#include <type_traits>

namespace pelundario {
namespace {

// Little-endian writers and a bounded reader: every read says whether the
// bytes were there, so a short packet can never be read past its end.
void put8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
// Shifting gives the same bytes on any host: 0x1234 goes out as 34 12.
void put16(std::vector<uint8_t>& out, uint16_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A cursor over bytes it does not own: the span's memory must outlive it.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  bool get(T& value) {
    static_assert(std::is_unsigned_v<T>);
    // at_ never passes the size, so the subtraction cannot wrap. With 3 bytes left, a 32-bit read
    // fails and leaves both value and position as they were.
    if (bytes_.size() - at_ < sizeof(T)) return false;
    T v = 0;
    // The byte is widened to T before the shift; the top byte of a 64-bit value moves up 56 bits,
    // too far for an int.
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(T{bytes_[at_ + i]} << (8 * i));
    at_ += sizeof(T);
    value = v;
    return true;
  }
  bool atEnd() const { return at_ == bytes_.size(); }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

bool printable(uint8_t c) { return c >= 0x20 && c < 0x7f; }

// Returns false so that a decoder can set the reason and leave in one statement.
bool fail(std::string& error, const char* why) {
  error = why;
  return false;
}

bool decodeHello(Reader& in, HelloPacket& hello, std::string& error) {
  uint8_t length = 0;
  if (!in.get(hello.protocolVersion) || !in.get(length)) return fail(error, "short hello packet");
  // Checked before any text is read, so the string grows to at most 32 characters whatever the
  // length byte says.
  if (length > MaxGameVersionLength) return fail(error, "hello packet: version text too long");
  hello.gameVersion.clear();
  for (uint8_t i = 0; i < length; ++i) {
    uint8_t c = 0;
    if (!in.get(c)) return fail(error, "short hello packet");
    // helloMismatch() puts this text into a message for the player, so control characters and
    // bytes outside ASCII are refused.
    if (!printable(c)) return fail(error, "hello packet: version text not printable");
    hello.gameVersion.push_back(static_cast<char>(c));
  }
  if (!in.get(hello.rulesHash) || !in.get(hello.inputDelay) || !in.get(hello.seed))
    return fail(error, "short hello packet");
  if (hello.inputDelay > 4) return fail(error, "hello packet: input delay over 4 frames");
  if (hello.seed == 0) return fail(error, "hello packet: seed 0");
  return true;
}

bool decodeInputs(Reader& in, InputsPacket& inputs, std::string& error) {
  if (!in.get(inputs.ackFrame) || !in.get(inputs.firstFrame) || !in.get(inputs.count))
    return fail(error, "short inputs packet");
  if (inputs.count == 0 || inputs.count > MaxInputsPerPacket)
    return fail(error, "inputs packet: count out of range");
  // NetPeer adds firstFrame and count in 32 bits. For 32 inputs the highest first frame allowed is
  // 4294967263, whose sum is exactly UINT32_MAX.
  if (inputs.firstFrame > UINT32_MAX - inputs.count) return fail(error, "inputs packet: frame out of range");
  // Slots past count are left at their defaults, so comparing two packets with == does not depend
  // on leftovers.
  inputs.inputs = {};
  for (int i = 0; i < inputs.count; ++i) {
    NetInput& input = inputs.inputs[static_cast<size_t>(i)];
    if (!in.get(input.directionMask) || !in.get(input.buttons)) return fail(error, "short inputs packet");
    if (input.directionMask > 15) return fail(error, "inputs packet: direction mask out of range");
  }
  return true;
}

}  // namespace

// The largest result is a full inputs packet: 10 bytes of header and 32 inputs of 5 bytes make
// 170, under MaxPacketSize. A larger MaxInputsPerPacket or wider fields must still fit.
void encodePacket(const NetPacket& packet, std::vector<uint8_t>& out) {
  std::visit(
      [&out](const auto& p) {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, HelloPacket>) {
          put8(out, static_cast<uint8_t>(NetPacketType::Hello));
          put16(out, p.protocolVersion);
          // Cut to the limit, so the length byte matches the text that follows and stays within
          // what decodeHello accepts.
          const size_t length = std::min(p.gameVersion.size(), MaxGameVersionLength);
          put8(out, static_cast<uint8_t>(length));
          for (size_t i = 0; i < length; ++i) put8(out, static_cast<uint8_t>(p.gameVersion[i]));
          put64(out, p.rulesHash);
          put8(out, p.inputDelay);
          put32(out, p.seed);
        } else if constexpr (std::is_same_v<P, InputsPacket>) {
          put8(out, static_cast<uint8_t>(NetPacketType::Inputs));
          put32(out, p.ackFrame);
          put32(out, p.firstFrame);
          put8(out, p.count);
          for (int i = 0; i < p.count && i < MaxInputsPerPacket; ++i) {
            put8(out, p.inputs[static_cast<size_t>(i)].directionMask);
            put32(out, p.inputs[static_cast<size_t>(i)].buttons);
          }
        } else if constexpr (std::is_same_v<P, ChecksumPacket>) {
          put8(out, static_cast<uint8_t>(NetPacketType::Checksum));
          put32(out, p.frame);
          put64(out, p.checksum);
        } else {
          // This last branch stands for ByePacket. Another type added to NetPacket would land here
          // unless it gets a branch of its own.
          put8(out, static_cast<uint8_t>(NetPacketType::Bye));
          put8(out, static_cast<uint8_t>(p.reason));
          put32(out, p.frames);
        }
      },
      packet);
}

// Use packet only when this returns true: a packet with bytes left over has already been assigned
// by the time it is refused.
bool decodePacket(std::span<const uint8_t> bytes, NetPacket& packet, std::string& error) {
  if (bytes.size() > MaxPacketSize) return fail(error, "packet too large");
  Reader in(bytes);
  uint8_t type = 0;
  if (!in.get(type)) return fail(error, "empty packet");
  // The enum has a fixed underlying type, so casting any byte is valid; 0, or 5 and up, falls to
  // the default.
  switch (static_cast<NetPacketType>(type)) {
    case NetPacketType::Hello: {
      HelloPacket hello;
      if (!decodeHello(in, hello, error)) return false;
      packet = hello;
      break;
    }
    case NetPacketType::Inputs: {
      InputsPacket inputs;
      if (!decodeInputs(in, inputs, error)) return false;
      packet = inputs;
      break;
    }
    case NetPacketType::Checksum: {
      ChecksumPacket sum;
      if (!in.get(sum.frame) || !in.get(sum.checksum)) return fail(error, "short checksum packet");
      packet = sum;
      break;
    }
    case NetPacketType::Bye: {
      uint8_t reason = 0;
      uint32_t frames = 0;
      if (!in.get(reason) || !in.get(frames)) return fail(error, "short bye packet");
      // Checked before the cast, so handle() sees only named reasons. The test needs the values of
      // ByeReason to stay without gaps, and a reason added after MatchOver must move the upper
      // bound.
      if (reason < static_cast<uint8_t>(ByeReason::Quit) || reason > static_cast<uint8_t>(ByeReason::MatchOver))
        return fail(error, "bye packet: unknown reason");
      // Its frames are checked against what this side knows where it is used.
      packet = ByePacket{static_cast<ByeReason>(reason), frames};
      break;
    }
    default:
      return fail(error, "unknown packet type");
  }
  // A checksum packet is exactly 13 bytes, 1 for the type, 4 for the frame and 8 for the sum; one
  // of 14 is refused here.
  if (!in.atEnd()) return fail(error, "packet longer than its contents");
  return true;
}

}  // namespace pelundario
