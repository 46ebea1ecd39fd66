/*
 * Checks that decodePacket restores what encodePacket wrote, and that it refuses bytes that are
 * not exactly one valid packet. bytesOf and fullInputs supply valid encodings, and the refusal
 * test patches these at fixed offsets, so its cases depend on the order and width of the encoded
 * fields. If a field moves, a patch can hit its neighbour and the packet may be refused for
 * another reason while the test still passes.
 */
#include "net/net_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelundario {
namespace {

std::vector<uint8_t> bytesOf(const NetPacket& packet) {
  std::vector<uint8_t> out;
  encodePacket(packet, out);
  return out;
}

InputsPacket fullInputs() {
  InputsPacket p;
  p.ackFrame = 70000;
  p.firstFrame = 123456;
  p.count = MaxInputsPerPacket;
  // Masks stay within the accepted 0 to 15, and each input has its own button value, so two inputs
  // swapped by the encoding would not compare equal.
  for (int i = 0; i < p.count; ++i) p.inputs[static_cast<size_t>(i)] = {static_cast<uint8_t>(i % 16), 0x80000104u + static_cast<uint32_t>(i)};
  return p;
}

TEST(NetPacket, EveryKindSurvivesTheRoundTripWithinTheSizeBound) {
  const NetPacket packets[] = {
      HelloPacket{NetProtocolVersion, "1.0.0", 0x0123456789abcdefull, 4, 0xdeadbeefu},
      HelloPacket{7, std::string(MaxGameVersionLength, 'v'), 0, 0, 1},
      fullInputs(),
      ChecksumPacket{30, 0xfedcba9876543210ull},
      ByePacket{ByeReason::Desync, 0},
      ByePacket{ByeReason::Quit, 0x89abcdefu},
  };
  for (const NetPacket& packet : packets) {
    const std::vector<uint8_t> bytes = bytesOf(packet);
    EXPECT_LE(bytes.size(), MaxPacketSize);
    NetPacket back;
    std::string error;
    ASSERT_TRUE(decodePacket(bytes, back, error)) << error;
    EXPECT_EQ(back, packet);
  }
}

// Each case is a well-formed packet broken in one way; every one is refused
// with a reason, and none is read past its end.
TEST(NetPacket, RefusesWhatIsNotExactlyOneWellFormedPacket) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> inputs = bytesOf(fullInputs());
  std::vector<uint8_t> zeroCount = inputs;
  // The type byte and two 32-bit frame numbers fill bytes 0 to 8, so the count is byte 9 and the
  // first direction mask byte 10.
  zeroCount[9] = 0;
  std::vector<uint8_t> bigCount = inputs;
  bigCount[9] = MaxInputsPerPacket + 1;
  std::vector<uint8_t> badMask = inputs;
  badMask[10] = 16;
  std::vector<uint8_t> wrapping = bytesOf([] {
    InputsPacket p = fullInputs();
    // Leaves four frame numbers up to UINT32_MAX, and the full packet's inputs run past them.
    p.firstFrame = UINT32_MAX - 3;
    return p;
  }());
  std::vector<uint8_t> hello = bytesOf(HelloPacket{NetProtocolVersion, "1.0", 1, 2});
  std::vector<uint8_t> longVersion = hello;
  longVersion[3] = MaxGameVersionLength + 1;
  std::vector<uint8_t> controlInVersion = hello;
  controlInVersion[4] = '\n';
  std::vector<uint8_t> bigDelay = hello;
  // The seed takes the last four bytes and the delay is the one before, so counting from the end
  // works for a version text of any length.
  bigDelay[bigDelay.size() - 5] = 5;
  std::vector<uint8_t> seedZero = bytesOf(HelloPacket{NetProtocolVersion, "1.0", 1, 2, 0});
  std::vector<uint8_t> bye = bytesOf(ByePacket{ByeReason::Quit, 300});
  std::vector<uint8_t> trailing = bytesOf(ChecksumPacket{30, 1});
  trailing.push_back(0);
  const Case cases[] = {
      {"empty", {}},
      {"unknown type", {9}},
      {"short inputs", std::vector<uint8_t>(inputs.begin(), inputs.end() - 1)},
      {"no inputs", zeroCount},
      {"more inputs than a packet holds", bigCount},
      {"direction mask past 4 bits", badMask},
      {"frames past the counter's end", wrapping},
      {"short hello", std::vector<uint8_t>(hello.begin(), hello.begin() + 5)},
      {"overlong version", longVersion},
      {"control byte in version", controlInVersion},
      {"input delay over 4", bigDelay},
      {"trailing byte", trailing},
      {"no seed", std::vector<uint8_t>(hello.begin(), hello.end() - 4)},
      {"seed 0", seedZero},
      {"unknown goodbye", {4, 0, 0, 0, 0, 0}},
      {"goodbye without its frames", std::vector<uint8_t>(bye.begin(), bye.end() - 1)},
      {"oversized", std::vector<uint8_t>(MaxPacketSize + 1, 2)},
  };
  for (const Case& c : cases) {
    NetPacket packet;
    std::string error;
    EXPECT_FALSE(decodePacket(c.bytes, packet, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace pelundario
