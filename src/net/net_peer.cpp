/*
 * Runs one side's exchange with its opponent over a NetTransport. The state only moves forward,
 * from Greeting through Playing to Ended: start() sends the hello, poll() decodes the waiting
 * packets and passes them to handle(), and an ending goes through end(), which can resend inputs
 * and say goodbye. sendInputs() repeats from the peer's last acknowledgement, while
 * setReceivedUntil() supplies the acknowledgement we send back. Sending and receiving share
 * buffer_, so a packet must be decoded before anything is sent.
 */
#include "net/net_peer.h"

#include <algorithm>
#include <variant>

namespace pelundario {

// Only the first difference is named, the protocol version before the rest. The input delay and
// the seed are not compared, so the two sides may differ in both.
std::string helloMismatch(const HelloPacket& ours, const HelloPacket& theirs) {
  if (theirs.protocolVersion != ours.protocolVersion)
    return "the other side speaks network protocol " + std::to_string(theirs.protocolVersion) + ", this one " +
           std::to_string(ours.protocolVersion);
  if (theirs.gameVersion != ours.gameVersion)
    return "the other side runs Pelundario " + theirs.gameVersion + ", this one " + ours.gameVersion;
  if (theirs.rulesHash != ours.rulesHash) return "the other side plays by different rules";
  return {};
}

NetPeer::NetPeer(NetTransport& transport, HelloPacket ours, InputSource inputOf)
    : transport_(transport), ours_(std::move(ours)), inputOf_(std::move(inputOf)) {
  buffer_.reserve(MaxPacketSize + 1);
}

// The hello goes out once, so it has to be reliable: until it arrives the peer stays in Greeting
// and ignores our inputs and checksums.
void NetPeer::start(uint32_t nowMs) {
  lastHeardMs_ = nowMs;
  send(ours_, true);
}

void NetPeer::send(const NetPacket& packet, bool reliable) {
  // encodePacket appends, so without the clear the last packet, sent or received, would stay in
  // front of this one.
  buffer_.clear();
  encodePacket(packet, buffer_);
  transport_.send(buffer_, reliable);
}

void NetPeer::end(std::optional<ByeReason> tellPeer, ByeReason reason, std::string message) {
  // The first ending wins: a later call changes neither the reason nor the message, and sends no
  // second goodbye.
  if (state_ == NetPeerState::Ended) return;
  if (tellPeer) {
    // The frames both sides surely can keep: the peer has acknowledged
    // nothing of its own beyond what we received (so it kept no more), and
    // knows no input of ours we did not send. Ours that may be lost on
    // the way go again, reliably, ahead of the goodbye, so the peer can
    // keep every one of them.
    const uint32_t kept = std::min(receivedUntil_, inputsSent_);
    keptFrames_ = kept;
    toldPeer_ = true;
    if (transport_.connected()) {
      // With 90 frames kept and 50 acknowledged, this sends frames 50 to 81 and then 82 to 89. If
      // the peer has acknowledged all the kept frames, only the goodbye goes out.
      for (uint32_t first = peerAck_; first < kept; first += MaxInputsPerPacket) {
        InputsPacket packet;
        packet.ackFrame = receivedUntil_;
        packet.firstFrame = first;
        packet.count = static_cast<uint8_t>(std::min<uint32_t>(kept - first, MaxInputsPerPacket));
        for (int i = 0; i < packet.count; ++i)
          packet.inputs[static_cast<size_t>(i)] = inputOf_(first + static_cast<uint32_t>(i));
        send(packet, true);
      }
      send(ByePacket{*tellPeer, kept}, true);
    }
  }
  state_ = NetPeerState::Ended;
  endReason_ = reason;
  endMessage_ = std::move(message);
}

void NetPeer::leave(ByeReason reason) { end(reason, reason, "left the match"); }

void NetPeer::poll(uint32_t nowMs, const InputSink& sink) {
  if (state_ == NetPeerState::Ended) {
    readAfterEnd(sink);
    return;
  }
  std::string error;
  // Stops as soon as a packet ends the match; what is still queued is left for readAfterEnd() on
  // the next poll.
  while (state_ != NetPeerState::Ended && transport_.receive(buffer_)) {
    lastHeardMs_ = nowMs;
    NetPacket packet;
    if (!decodePacket(buffer_, packet, error)) {
      end(ByeReason::BadPacket, ByeReason::BadPacket, "the other side sent a malformed packet (" + error + ")");
      return;
    }
    handle(packet, sink);
  }
  if (state_ == NetPeerState::Ended) return;
  // Checked only after the queue is drained, so a goodbye that arrived before the link dropped
  // still gives its own reason. The unsigned difference stays right when the millisecond clock
  // wraps: from 0xFFFFFF00 to 0x00000100 is 512 ms.
  if (!transport_.connected() || nowMs - lastHeardMs_ >= NetSilenceLimitMs)
    end(std::nullopt, ByeReason::Quit, "connection lost");
}

void NetPeer::readAfterEnd(const InputSink& sink) {
  std::string error;
  while (!heardGoodbye_ && transport_.receive(buffer_)) {
    NetPacket packet;
    // The match is already over, so a malformed packet is skipped and not answered.
    if (!decodePacket(buffer_, packet, error)) continue;
    if (const auto* inputs = std::get_if<InputsPacket>(&packet)) {
      // Inputs the peer sent ahead of its goodbye, so that its count can be
      // kept here; one out of the window is simply not used.
      for (int i = 0; i < inputs->count; ++i)
        sink(inputs->firstFrame + static_cast<uint32_t>(i), inputs->inputs[static_cast<size_t>(i)]);
    } else if (const auto* bye = std::get_if<ByePacket>(&packet)) {
      heardGoodbye_ = true;
      // With our goodbye at 90 frames and the peer's at 93, the count becomes 93. Where no count
      // was set, the peer's is taken as it is.
      keptFrames_ = std::max(keptFrames_.value_or(0), bye->frames);
    }
  }
}

void NetPeer::handle(const NetPacket& packet, const InputSink& sink) {
  if (const auto* hello = std::get_if<HelloPacket>(&packet)) {
    if (state_ != NetPeerState::Greeting) {
      end(ByeReason::BadPacket, ByeReason::BadPacket, "the other side greeted twice");
      return;
    }
    // Stored before the comparison, so peerHello() holds the peer's values even when the match is
    // refused.
    peerHello_ = *hello;
    const std::string mismatch = helloMismatch(ours_, *hello);
    if (!mismatch.empty()) {
      end(ByeReason::Mismatch, ByeReason::Mismatch, mismatch);
      return;
    }
    state_ = NetPeerState::Playing;
    return;
  }
  // Accepted while still Greeting too, since a peer can refuse our hello before its own is
  // handled. No goodbye is sent back, so toldPeer_ stays false and awaitsCrossingGoodbye() does
  // not wait.
  if (const auto* bye = std::get_if<ByePacket>(&packet)) {
    const char* why = bye->reason == ByeReason::Mismatch  ? "the other side refused the match"
                      : bye->reason == ByeReason::Desync  ? "the matches on the two sides differ"
                      : bye->reason == ByeReason::BadPacket ? "the other side dropped the connection"
                      : bye->reason == ByeReason::MatchOver ? "the match is over"
                                                            : "the other side left the match";
    keptFrames_ = bye->frames;
    heardGoodbye_ = true;
    end(std::nullopt, bye->reason, why);
    return;
  }
  // Inputs can overtake the hello that was sent before them; they come again.
  if (state_ != NetPeerState::Playing) return;
  if (const auto* inputs = std::get_if<InputsPacket>(&packet)) {
    // Input packets are sent unreliably and may arrive out of order; the maximum keeps an older
    // one from moving either mark back. decodeInputs has made sure that firstFrame + count does
    // not wrap.
    peerAck_ = std::max(peerAck_, inputs->ackFrame);
    peerTop_ = std::max(peerTop_, inputs->firstFrame + inputs->count);
    for (int i = 0; i < inputs->count; ++i) {
      if (!sink(inputs->firstFrame + static_cast<uint32_t>(i), inputs->inputs[static_cast<size_t>(i)])) {
        end(ByeReason::BadPacket, ByeReason::BadPacket, "the other side sent inputs out of its window");
        return;
      }
    }
    return;
  }
  // The other three packet types have returned by now, so std::get cannot throw here. A new type
  // in NetPacket needs its own branch above.
  const auto& sum = std::get<ChecksumPacket>(packet);
  if (sum.frame % NetChecksumInterval != 0) {
    end(ByeReason::BadPacket, ByeReason::BadPacket, "the other side sent a checksum out of turn");
    return;
  }
  // Frame 60 goes to slot 2 and frame 150 to slot 1, where it replaces a sum of frame 30 that is
  // still unmatched.
  peerSums_[(sum.frame / NetChecksumInterval) % PendingSums] = sum;
  if (!compareSums()) end(ByeReason::Desync, ByeReason::Desync, "the matches on the two sides differ");
}

void NetPeer::sendInputs(uint32_t inputCount) {
  if (state_ != NetPeerState::Playing || inputCount == 0) return;
  // With nothing new the last input goes again: the peer takes it as a
  // repeat, and it carries our acknowledgement and keeps the link alive.
  InputsPacket packet;
  packet.ackFrame = receivedUntil_;
  // Capped at the last input so that count is at least 1, as decodeInputs requires. With 10 inputs
  // all acknowledged, frame 9 goes again; with 50 inputs and 10 acknowledged, frames 10 to 41 go
  // and the rest wait for a later call.
  const uint32_t first = std::min(peerAck_, inputCount - 1);
  packet.firstFrame = first;
  packet.count = static_cast<uint8_t>(std::min<uint32_t>(inputCount - first, MaxInputsPerPacket));
  for (int i = 0; i < packet.count; ++i) packet.inputs[static_cast<size_t>(i)] = inputOf_(first + static_cast<uint32_t>(i));
  // A repeat can end below an earlier packet, so the mark only rises; end() uses it to limit the
  // kept count.
  inputsSent_ = std::max(inputsSent_, first + packet.count);
  send(packet, false);
}

void NetPeer::confirmedChecksum(uint32_t frame, uint64_t checksum) {
  if (state_ != NetPeerState::Playing || frame % NetChecksumInterval != 0) return;
  const ChecksumPacket sum{frame, checksum};
  ownSums_[(frame / NetChecksumInterval) % PendingSums] = sum;
  // Sent before comparing, so the peer gets our sum and can find the difference itself even when
  // ours ends the match here.
  send(sum, true);
  if (!compareSums()) end(ByeReason::Desync, ByeReason::Desync, "the matches on the two sides differ");
}

bool NetPeer::compareSums() {
  for (size_t i = 0; i < PendingSums; ++i) {
    // Sharing a slot is not enough: it may hold our frame 150 and the peer's frame 30. Such a pair
    // stays until a newer sum replaces one of them.
    if (ownSums_[i] && peerSums_[i] && ownSums_[i]->frame == peerSums_[i]->frame) {
      const bool same = ownSums_[i]->checksum == peerSums_[i]->checksum;
      // Both are cleared whatever the result, so a frame is compared once and its slot is free
      // again.
      ownSums_[i].reset();
      peerSums_[i].reset();
      if (!same) return false;
    }
  }
  return true;
}

}  // namespace pelundario
