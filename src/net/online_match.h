// One side of an online versus match: the rollback of the match and the
// peer's protocol, run once per frame of the window. The match waits for the
// hello, then runs a frame whenever the rollback lets it, confirms frames as
// the peer's inputs arrive and compares a checksum every
// NetChecksumInterval frames. Sim needs advance(left, right) and a
// uint64_t checksum() of its whole state.
//
// What a recording holds are the kept frames: confirmed here, and of inputs
// the peer has acknowledged, so that whenever either side leaves, the other
// has kept no frame past the count its goodbye names. A kept frame trails
// the confirmed ones by about a round trip; the goodbye's count settles the
// last few on both sides alike.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "net/net_peer.h"
#include "net/rollback.h"

namespace pelundario {

struct OnlineStats {
  uint64_t rollbacks = 0;       // corrections made
  int longestRollback = 0;      // frames run again in one correction
  uint64_t framesWaited = 0;    // window frames in which no match frame ran
  int longestWait = 0;          // of those, the most in a row
  uint64_t framesPaced = 0;     // of those, waited to fall back level with the peer
};

template <class Sim>
class OnlineMatch {
 public:
  // The frames both sides' recordings hold, in order, once each.
  using KeptObserver = std::function<void(uint32_t frame, NetInput left, NetInput right)>;
  // Deals the starting match from the seed both sides agreed on, before its
  // first frame.
  using Seeding = std::function<void(Sim& start, uint32_t seed)>;

  OnlineMatch(NetTransport& transport, HelloPacket ours, const Sim& start, NetSide side,
              const typename Rollback<Sim>::EarlyInput& early = {})
      : peer_(transport, ours, [this](uint32_t frame) { return rollback_.localInput(frame); }),
        rollback_(start, side, ours.inputDelay, early),
        inputDelay_(ours.inputDelay) {
    rollback_.setConfirmObserver([this](uint32_t frame, const Sim& after, NetInput left, NetInput right) {
      // A peer that acknowledges nothing cannot make this side forget
      // frames: the oldest is kept once the window is full.
      if (frame - kept_ >= static_cast<uint32_t>(RollbackInputWindow)) keepOne();
      held_[frame % RollbackInputWindow] = {left, right};
      heldUntil_ = frame + 1;
      peer_.confirmedChecksum(frame, after.checksum());
      if (onConfirm_) onConfirm_(frame, after, left, right);
    });
  }

  void start(uint32_t nowMs) { peer_.start(nowMs); }

  // The same as the rollback's: traces and replays of confirmed frames.
  void setConfirmObserver(typename Rollback<Sim>::ConfirmObserver observer) { onConfirm_ = std::move(observer); }
  void setFrameObserver(typename Rollback<Sim>::FrameObserver observer) {
    rollback_.setFrameObserver(std::move(observer));
  }
  void setKeptObserver(KeptObserver observer) { onKept_ = std::move(observer); }
  void setSeeding(Seeding seeding) { seeding_ = std::move(seeding); }

  // The seed the match is dealt from, once both hellos agreed: the host's.
  uint32_t seed() const { return peer_.matchSeed(rollback_.localSide() == NetSide::Left); }
  uint32_t keptFrames() const { return kept_; }

  // This side leaves, telling the peer why; the kept frames run to the
  // count the goodbye names.
  void leave(ByeReason reason) {
    peer_.leave(reason);
    finishKeeping();
  }

  // One frame of the window with this frame's own sample. The sample is
  // used only when a match frame can run; while this side waits for the
  // other, what the player holds is read again next frame.
  RollbackStep tick(uint32_t nowMs, NetInput sample) {
    peer_.poll(nowMs, [this](uint32_t frame, NetInput input) { return rollback_.addRemoteInput(frame, input); });
    RollbackStep step;
    // An ended match runs no further frame, here or predicted: what is
    // left is to keep the frames both sides agree on (called again, while
    // a goodbye that crossed ours may come).
    if (ended()) {
      finishKeeping();
      return step;
    }
    if (peer_.state() == NetPeerState::Playing && !played_) {
      played_ = true;
      if (seeding_) {
        Sim start = rollback_.current();
        seeding_(start, seed());
        rollback_.setStart(start);
      }
    }
    if (!played_) return step;  // no frame runs before both hellos agree
    if (peer_.state() == NetPeerState::Playing && rollback_.remoteKnownUntil() == 0) {
      // The first frame waits for the peer's first input, so both sides start
      // within one trip of each other, whatever became of the hellos on the
      // way. Ours go out meanwhile; the frame's own sample is taken once.
      if (rollback_.localFrames() == 0) rollback_.addLocalInput(sample);
      sendInputs();
      return step;
    }
    if (paceOneFrame()) {
      // This frame runs no match frame; what arrived is still settled.
      step.framesRerun = rollback_.settle();
    } else {
      // A sample already taken for the first frame at the start counts for it.
      if (!waitingForPeer() && rollback_.localFrames() <= rollback_.frames() + inputDelay_)
        rollback_.addLocalInput(sample);
      step = rollback_.step();
    }
    if (ended()) {  // a checksum that differed
      finishKeeping();
      return step;
    }
    peer_.setReceivedUntil(rollback_.remoteKnownUntil());
    sendInputs();
    count(step);
    keepUntil(std::min(heldUntil_, peer_.peerAcknowledged()));
    return step;
  }

  // Sends our inputs again without running a frame: while the last of them
  // may still be on its way before we leave.
  void sendInputs() { peer_.sendInputs(rollback_.localFrames()); }

  // Running one more frame would predict more of the peer's input than the
  // rollback keeps.
  bool waitingForPeer() const {
    return rollback_.frames() >= rollback_.remoteKnownUntil() + MaxRollbackFrames;
  }

  bool ended() const { return peer_.state() == NetPeerState::Ended; }
  NetPeer& peer() { return peer_; }
  const Rollback<Sim>& rollback() const { return rollback_; }
  const OnlineStats& stats() const { return stats_; }

 private:
  void count(const RollbackStep& step) {
    if (step.framesRerun > 0) {
      ++stats_.rollbacks;
      stats_.longestRollback = std::max(stats_.longestRollback, step.framesRerun);
    }
    if (step.advanced) {
      waitStreak_ = 0;
    } else {
      ++stats_.framesWaited;
      stats_.longestWait = std::max(stats_.longestWait, ++waitStreak_);
    }
  }

  // Two clocks that started apart keep the two sides apart: the one ahead
  // sees the other's input late and rolls back more, all match long. Each
  // side reckons how far it runs ahead from what the peer's packets say:
  // ours = our frame - the peer's (as of one trip ago), theirs = the peer's
  // frame then - ours as it knew it (one more trip before). The trips cancel
  // out of (ours - theirs) / 2, the frames we run ahead. Ahead by more than
  // PaceAheadFrames, we let one frame of the window pass without a match
  // frame, at most one in PaceEveryFrames and never next to another wait,
  // so the match slows, never jumps, and both sides settle level.
  static constexpr double PaceAheadFrames = 1.0;
  static constexpr uint32_t PaceEveryFrames = 60;
  bool paceOneFrame() {
    ++sincePaced_;
    const uint32_t top = peer_.peerInputsSent();
    if (top == 0) return false;
    const int64_t peerFrame = int64_t{top} - peer_.peerHello().inputDelay;
    const int64_t peerSawOurs = int64_t{peer_.peerAcknowledged()} - inputDelay_;
    const int64_t ours = int64_t{rollback_.frames()} - peerFrame;
    const int64_t theirs = peerFrame - peerSawOurs;
    // Smoothed over about ten frames: one late packet is no lead.
    ahead_ += (static_cast<double>(ours - theirs) / 2 - ahead_) / 10;
    if (ahead_ <= PaceAheadFrames || sincePaced_ < PaceEveryFrames || waitStreak_ > 0 || rollback_.mustWait())
      return false;
    sincePaced_ = 0;
    ++stats_.framesPaced;
    return true;
  }

  // The next kept frame's inputs: held since it was confirmed, or, past
  // the confirmed frames at the end, as both sides' inputs are known.
  void keepOne() {
    const uint32_t f = kept_;
    std::pair<NetInput, NetInput> inputs = held_[f % RollbackInputWindow];
    if (f >= heldUntil_) {
      const NetInput own = rollback_.localInput(f);
      const NetInput other = rollback_.remoteInput(f);
      inputs = rollback_.localSide() == NetSide::Left ? std::pair{own, other} : std::pair{other, own};
    }
    ++kept_;
    if (onKept_) onKept_(f, inputs.first, inputs.second);
  }
  void keepUntil(uint32_t frames) {
    while (kept_ < frames) keepOne();
  }
  // Once the match has ended: up to the goodbye's count, as far as both
  // sides' inputs are known here; without a goodbye, every confirmed frame.
  void finishKeeping() {
    uint32_t until = heldUntil_;
    if (const std::optional<uint32_t> agreed = peer_.keptFrames()) {
      until = std::min({*agreed, rollback_.localFrames(), rollback_.remoteKnownUntil()});
    }
    keepUntil(until);
  }

  NetPeer peer_;
  Rollback<Sim> rollback_;
  typename Rollback<Sim>::ConfirmObserver onConfirm_;
  KeptObserver onKept_;
  Seeding seeding_;
  std::array<std::pair<NetInput, NetInput>, RollbackInputWindow> held_{};
  uint32_t heldUntil_ = 0;  // every frame below it confirmed
  uint32_t kept_ = 0;       // every frame below it kept
  double ahead_ = 0;        // frames this side runs ahead of the peer, smoothed
  uint32_t sincePaced_ = 0;
  OnlineStats stats_;
  int waitStreak_ = 0;
  bool played_ = false;
  uint32_t inputDelay_;
};

}  // namespace pelundario
