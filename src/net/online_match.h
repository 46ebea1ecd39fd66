// One side of an online versus match: the rollback of the match and the
// peer's protocol, run once per frame of the window. The match waits for the
// hello, then runs a frame whenever the rollback lets it, confirms frames as
// the peer's inputs arrive and compares a checksum every
// NetChecksumInterval frames. Sim needs advance(left, right) and a
// uint64_t checksum() of its whole state.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "net/net_peer.h"
#include "net/rollback.h"

namespace pelundario {

struct OnlineStats {
  uint64_t rollbacks = 0;       // corrections made
  int longestRollback = 0;      // frames run again in one correction
  uint64_t framesWaited = 0;    // window frames in which no match frame ran
  int longestWait = 0;          // of those, the most in a row
};

template <class Sim>
class OnlineMatch {
 public:
  OnlineMatch(NetTransport& transport, HelloPacket ours, const Sim& start, NetSide side,
              const typename Rollback<Sim>::EarlyInput& early = {})
      : peer_(transport, ours), rollback_(start, side, ours.inputDelay, early), inputDelay_(ours.inputDelay) {
    rollback_.setConfirmObserver([this](uint32_t frame, const Sim& after, NetInput left, NetInput right) {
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

  // One frame of the window with this frame's own sample. The sample is
  // used only when a match frame can run; while this side waits for the
  // other, what the player holds is read again next frame.
  RollbackStep tick(uint32_t nowMs, NetInput sample) {
    peer_.poll(nowMs, [this](uint32_t frame, NetInput input) { return rollback_.addRemoteInput(frame, input); });
    RollbackStep step;
    if (peer_.state() == NetPeerState::Playing) played_ = true;
    if (!played_) return step;  // no frame runs before both hellos agree
    if (peer_.state() == NetPeerState::Playing && rollback_.remoteKnownUntil() == 0) {
      // The first frame waits for the peer's first input, so both sides start
      // within one trip of each other, whatever became of the hellos on the
      // way. Ours go out meanwhile; the frame's own sample is taken once.
      if (rollback_.localFrames() == 0) rollback_.addLocalInput(sample);
      sendInputs();
      return step;
    }
    // After the peer's goodbye the match still runs on as far as the inputs
    // that arrived before it reach: a peer that is done has sent them all.
    // A sample already taken for the first frame at the start counts for it.
    if (!waitingForPeer() && rollback_.localFrames() <= rollback_.frames() + inputDelay_)
      rollback_.addLocalInput(sample);
    step = rollback_.step();
    if (peer_.state() == NetPeerState::Playing) {
      peer_.setReceivedUntil(rollback_.remoteKnownUntil());
      sendInputs();
      count(step);
    }
    return step;
  }

  // Sends our inputs again without running a frame: while the last of them
  // may still be on its way before we leave.
  void sendInputs() {
    peer_.sendInputs(rollback_.localFrames(), [this](uint32_t f) { return rollback_.localInput(f); });
  }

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

  NetPeer peer_;
  Rollback<Sim> rollback_;
  typename Rollback<Sim>::ConfirmObserver onConfirm_;
  OnlineStats stats_;
  int waitStreak_ = 0;
  bool played_ = false;
  uint32_t inputDelay_;
};

}  // namespace pelundario
