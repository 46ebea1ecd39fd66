// The protocol of one side of an online match, over any NetTransport: the
// hello both sides check before the first frame, the inputs sent again until
// acknowledged, the checksums of confirmed frames compared, the goodbye, and
// the silence after which the peer counts as gone. It owns no match: the
// caller hands it its own inputs and takes the peer's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/net_protocol.h"
#include "platform/net_transport.h"

namespace pelundario {

// A peer silent this long has left the match.
constexpr uint32_t NetSilenceLimitMs = 5000;
// Every this many frames each side sends the checksum of a confirmed frame.
constexpr uint32_t NetChecksumInterval = 30;

enum class NetPeerState { Greeting, Playing, Ended };

class NetPeer {
 public:
  // The peer's input of one frame; false when it breaks the protocol (a frame
  // outside the window, an input that contradicts one already given).
  using InputSink = std::function<bool(uint32_t frame, NetInput input)>;
  // Our own input of a frame, for the frames not yet acknowledged.
  using InputSource = std::function<NetInput(uint32_t frame)>;

  NetPeer(NetTransport& transport, HelloPacket ours, InputSource inputOf);

  // Sends the hello; the silence clock starts at nowMs.
  void start(uint32_t nowMs);
  // Reads every packet waiting. The peer's inputs go to sink; a hello that
  // differs from ours, a malformed packet, a goodbye, a checksum that differs
  // from ours, a lost link or NetSilenceLimitMs of silence end the match, with
  // the reason in endMessage(). After the end only the peer's last inputs
  // and a goodbye that crossed ours are read.
  void poll(uint32_t nowMs, const InputSink& sink);
  // Sends our inputs from the first one the peer has not acknowledged up to
  // inputCount (exclusive), at most MaxInputsPerPacket of them.
  void sendInputs(uint32_t inputCount);
  // Our checksum of a confirmed frame: sent at every NetChecksumInterval-th
  // frame and compared with the peer's of the same frame.
  void confirmedChecksum(uint32_t frame, uint64_t checksum);
  // Ends the match from this side, telling the peer why and how many
  // frames the match kept (keptFrames()).
  void leave(ByeReason reason);

  NetPeerState state() const { return state_; }
  const std::string& endMessage() const { return endMessage_; }
  std::optional<ByeReason> endReason() const { return endReason_; }
  const HelloPacket& peerHello() const { return peerHello_; }
  // The seed the match is dealt from: the host's (the left player's).
  uint32_t matchSeed(bool weHost) const { return weHost ? ours_.seed : peerHello_.seed; }
  // The frames both sides keep of a match that ended with a goodbye, ours
  // or the peer's: the goodbye's count. Empty while the match runs, and
  // when it ended without a word (a lost link, silence): then each side
  // keeps what it had.
  std::optional<uint32_t> keptFrames() const { return keptFrames_; }
  // Our goodbye went out and none of the peer's has come: both sides may
  // have left at once (a desync both saw), their goodbyes crossing. The
  // peer's, read after the end, raises the count to the larger of the two,
  // which both sides then keep.
  bool awaitsCrossingGoodbye() const {
    return state_ == NetPeerState::Ended && toldPeer_ && !heardGoodbye_ && transport_.connected();
  }
  // Every input of ours below this frame has reached the peer.
  uint32_t peerAcknowledged() const { return peerAck_; }
  // The peer's inputs it had when it last sent them: how far its match ran
  // (its input delay on), as of a one-way trip ago.
  uint32_t peerInputsSent() const { return peerTop_; }
  // Every input of the peer's below this frame has reached us.
  void setReceivedUntil(uint32_t frame) { receivedUntil_ = frame; }

 private:
  void end(std::optional<ByeReason> tellPeer, ByeReason reason, std::string message);
  void handle(const NetPacket& packet, const InputSink& sink);
  void send(const NetPacket& packet, bool reliable);

  NetTransport& transport_;
  HelloPacket ours_;
  HelloPacket peerHello_;
  NetPeerState state_ = NetPeerState::Greeting;
  std::string endMessage_;
  std::optional<ByeReason> endReason_;
  uint32_t lastHeardMs_ = 0;
  uint32_t peerAck_ = 0;
  uint32_t receivedUntil_ = 0;
  uint32_t inputsSent_ = 0;  // every input of ours below it has been sent
  uint32_t peerTop_ = 0;
  InputSource inputOf_;
  std::optional<uint32_t> keptFrames_;
  bool toldPeer_ = false;
  bool heardGoodbye_ = false;
  void readAfterEnd(const InputSink& sink);
  // Checksums waiting for the other side's of the same frame: the peer may
  // confirm a frame before or after we do.
  static constexpr size_t PendingSums = 4;
  std::array<std::optional<ChecksumPacket>, PendingSums> ownSums_{};
  std::array<std::optional<ChecksumPacket>, PendingSums> peerSums_{};
  bool compareSums();
  std::vector<uint8_t> buffer_;
};

// One line for the player when two hellos cannot play together, or empty.
std::string helloMismatch(const HelloPacket& ours, const HelloPacket& theirs);

}  // namespace pelundario
