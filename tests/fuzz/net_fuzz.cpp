// Packets of any bytes, first alone, then as what a hostile peer sends to
// a match in progress. A packet that decodes must encode to the same bytes;
// whatever arrives, the match never crashes, never runs more than its
// rollback window past what it knows, and ends when the peer breaks the
// protocol.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "net/net_protocol.h"
#include "net/online_match.h"

namespace {

using namespace pelundario;

struct Sum {
  uint64_t state = 1;
  void advance(const NetInput& l, const NetInput& r) {
    state = state * 31 + l.directionMask + (uint64_t{l.buttons} << 5) + (uint64_t{r.directionMask} << 40) + r.buttons;
  }
  uint64_t checksum() const { return state; }
};

// The hostile peer: every packet of the input arrives, one per frame.
class Feed : public NetTransport {
 public:
  void send(std::span<const uint8_t>, bool) override {}
  bool receive(std::vector<uint8_t>& packet) override {
    if (packets.empty()) return false;
    packet = std::move(packets.front());
    packets.pop_front();
    return true;
  }
  bool connected() const override { return true; }
  std::deque<std::vector<uint8_t>> packets;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  NetPacket packet;
  std::string error;
  if (decodePacket(bytes, packet, error)) {
    std::vector<uint8_t> again;
    encodePacket(packet, again);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data))
      fuzz::broken("a decoded packet encodes to its own bytes");
  } else if (error.empty() || error.find('\n') != std::string::npos) {
    fuzz::broken("one-line reason");
  }

  // The same bytes as a stream of packets, each behind a length byte, after
  // a hello that lets the match start.
  Feed feed;
  std::vector<uint8_t> hello;
  const HelloPacket ours{NetProtocolVersion, "fuzz", 7, 2};
  encodePacket(ours, hello);
  feed.packets.push_back(hello);
  for (size_t at = 0; at < size;) {
    const size_t length = std::min<size_t>(data[at], size - at - 1);
    feed.packets.emplace_back(data + at + 1, data + at + 1 + length);
    at += 1 + length;
  }
  OnlineMatch<Sum> match(feed, ours, Sum{}, NetSide::Left);
  uint32_t kept = 0;
  match.setKeptObserver([&kept](uint32_t frame, NetInput, NetInput) {
    if (frame != kept++) fuzz::broken("keeps frames once each, in order");
  });
  match.start(0);
  // On a while past the end too: a goodbye's count is checked against what
  // this side knows, whatever the peer says.
  for (uint32_t frame = 0, after = 0; frame < 400 && after < 8; ++frame) {
    if (match.ended()) ++after;
    match.tick(frame * 16, NetInput{static_cast<uint8_t>(frame % 16), frame});
    const auto& r = match.rollback();
    if (r.frames() > r.remoteKnownUntil() + MaxRollbackFrames) fuzz::broken("never past the rollback window");
    if (r.confirmedFrames() > r.frames()) fuzz::broken("confirms only frames that ran");
    if (kept > std::max(r.confirmedFrames(), std::min(r.localFrames(), r.remoteKnownUntil())))
      fuzz::broken("keeps only frames whose inputs are known");
  }
  return 0;
}
