// Rollback of a two-player match: each side runs the whole match itself,
// uses its own input at once (after a fixed input delay) and predicts the
// other side's input as unchanged until it arrives. When an input arrives
// that differs from the prediction a frame was run with, the match goes back
// to that frame's saved state and runs forward again with what is now known,
// within the same call. The side that has run MaxRollback frames past the
// last frame it knows both inputs of waits instead of running further.
//
// Sim is the match as a plain value: copying it saves its state, assigning
// a copy loads it. It needs
//   void advance(const NetInput& left, const NetInput& right);
// and nothing else here; checksums and sounds are the caller's, through the
// observer calls below.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "net/net_protocol.h"

namespace pelundario {

constexpr int MaxRollbackFrames = 12;
// How far past the last confirmed frame inputs are kept: the rollback window,
// the input delay and the peer running ahead of us by its own window.
constexpr int RollbackInputWindow = 64;

enum class NetSide : uint8_t { Left = 0, Right = 1 };

struct RollbackStep {
  bool advanced = false;   // a new frame ran
  int framesRerun = 0;     // frames run again after a correction, 0 when none
};

template <class Sim>
class Rollback {
 public:
  // Runs after every frame the match runs, the first time (rerun false) or
  // again after a correction (rerun true): where the caller compares the
  // frame's sounds with those already played for it.
  using FrameObserver = std::function<void(uint32_t frame, Sim& sim, bool rerun)>;
  // Runs once for each frame whose inputs are both known, in order, with
  // the state after that frame: traces, checksums and replays read it.
  using ConfirmObserver = std::function<void(uint32_t frame, const Sim& after, NetInput left, NetInput right)>;

  // The inputs of the frames before the delay has passed are this side's
  // early inputs: nothing held, unless the caller knows them (a replay).
  // They are sent like any other input, so the peer needs no rule for them.
  using EarlyInput = std::function<NetInput(uint32_t frame)>;
  Rollback(const Sim& start, NetSide localSide, int inputDelay, const EarlyInput& early = {})
      : sim_(start), localSide_(localSide) {
    for (int i = 0; i < inputDelay; ++i) addLocalInput(early ? early(static_cast<uint32_t>(i)) : NetInput{});
  }

  void setFrameObserver(FrameObserver observer) { onFrame_ = std::move(observer); }
  // The match the first frame starts from, when it is known only after the
  // rollback was made (dealt from a seed both sides agree on). Before the
  // first frame; later it changes nothing.
  void setStart(const Sim& start) {
    if (frames_ == 0) sim_ = start;
  }
  void setConfirmObserver(ConfirmObserver observer) { onConfirm_ = std::move(observer); }

  // This frame's own sample: the input of frame localFrames() (the current
  // frame plus the input delay). False when the local side is too far ahead
  // to keep it, which the caller prevents by waiting when step() waits.
  bool addLocalInput(NetInput input) {
    if (localFrames_ - confirmed_ >= RollbackInputWindow) return false;
    local_[slot(localFrames_)] = input;
    ++localFrames_;
    return true;
  }

  // The other side's input of a frame. Inputs of frames already confirmed
  // are repeats and ignored. False for a frame outside the window (a peer that
  // breaks the protocol) or for an input that contradicts one already known.
  bool addRemoteInput(uint32_t frame, NetInput input) {
    if (frame < confirmed_) return true;
    if (frame - confirmed_ >= static_cast<uint32_t>(RollbackInputWindow)) return false;
    const size_t s = slot(frame);
    if (remoteKnown_[s]) return remote_[s] == input;
    remoteKnown_[s] = true;
    remote_[s] = input;
    if (frame < frames_ && !(remoteUsed_[s] == input)) rerunFrom_ = std::min(rerunFrom_, frame);
    while (remoteKnownUntil_ - confirmed_ < static_cast<uint32_t>(RollbackInputWindow) &&
           remoteKnown_[slot(remoteKnownUntil_)]) {
      lastKnownRemote_ = remote_[slot(remoteKnownUntil_)];
      ++remoteKnownUntil_;
    }
    return true;
  }

  // Corrects what arrived inputs proved wrong and reports the frames that
  // are now confirmed, running no new frame: all that is left to do once the
  // peer has gone. The frames run again, 0 when nothing was wrong.
  int settle() {
    int rerun = 0;
    if (rerunFrom_ < frames_) {
      rerun = static_cast<int>(frames_ - rerunFrom_);
      sim_ = saved_[savedSlot(rerunFrom_)];
      for (uint32_t f = rerunFrom_; f < frames_; ++f) runFrame(f, true);
    }
    rerunFrom_ = UINT32_MAX;
    confirm();
    return rerun;
  }

  // Settles, then runs the next frame unless this side must wait for the other.
  RollbackStep step() {
    RollbackStep result;
    result.framesRerun = settle();
    if (mustWait()) return result;
    runFrame(frames_, false);
    ++frames_;
    confirm();
    result.advanced = true;
    return result;
  }

  // True when running another frame would predict more than MaxRollbackFrames
  // of the other side's input, or this side's own input of it is not in yet.
  bool mustWait() const {
    return frames_ >= localFrames_ || frames_ - std::min(remoteKnownUntil_, frames_) >= MaxRollbackFrames;
  }

  uint32_t frames() const { return frames_; }               // frames run
  uint32_t confirmedFrames() const { return confirmed_; }   // frames with both inputs known
  uint32_t localFrames() const { return localFrames_; }     // own inputs known
  uint32_t remoteKnownUntil() const { return remoteKnownUntil_; }
  NetSide localSide() const { return localSide_; }
  const Sim& current() const { return sim_; }
  NetInput localInput(uint32_t frame) const { return local_[slot(frame)]; }
  // The other side's input of a frame from confirmedFrames() up to
  // remoteKnownUntil().
  NetInput remoteInput(uint32_t frame) const { return remote_[slot(frame)]; }

 private:
  static size_t slot(uint32_t frame) { return frame % RollbackInputWindow; }
  static size_t savedSlot(uint32_t frame) { return frame % (MaxRollbackFrames + 2); }

  // Known, or else the last input known before the first unknown one, as
  // the player most often still holds what they held.
  NetInput remoteFor(uint32_t frame) const {
    return remoteKnown_[slot(frame)] ? remote_[slot(frame)] : lastKnownRemote_;
  }

  void runFrame(uint32_t frame, bool rerun) {
    saved_[savedSlot(frame)] = sim_;
    const NetInput own = local_[slot(frame)];
    const NetInput other = remoteFor(frame);
    remoteUsed_[slot(frame)] = other;
    if (localSide_ == NetSide::Left)
      sim_.advance(own, other);
    else
      sim_.advance(other, own);
    if (onFrame_) onFrame_(frame, sim_, rerun);
  }

  void confirm() {
    const uint32_t until = std::min(remoteKnownUntil_, frames_);
    while (confirmed_ < until) {
      const uint32_t f = confirmed_;
      const Sim& after = f + 1 == frames_ ? sim_ : saved_[savedSlot(f + 1)];
      const NetInput own = local_[slot(f)];
      const NetInput other = remote_[slot(f)];
      if (onConfirm_) {
        if (localSide_ == NetSide::Left)
          onConfirm_(f, after, own, other);
        else
          onConfirm_(f, after, other, own);
      }
      remoteKnown_[slot(f)] = false;  // the slot is reused RollbackInputWindow frames on
      ++confirmed_;
    }
  }

  Sim sim_;
  NetSide localSide_;
  std::array<Sim, MaxRollbackFrames + 2> saved_{};
  std::array<NetInput, RollbackInputWindow> local_{};
  std::array<NetInput, RollbackInputWindow> remote_{};
  std::array<NetInput, RollbackInputWindow> remoteUsed_{};
  std::array<bool, RollbackInputWindow> remoteKnown_{};
  NetInput lastKnownRemote_{};
  uint32_t frames_ = 0;
  uint32_t localFrames_ = 0;
  uint32_t remoteKnownUntil_ = 0;  // every remote input below it is known
  uint32_t confirmed_ = 0;
  uint32_t rerunFrom_ = UINT32_MAX;
  FrameObserver onFrame_;
  ConfirmObserver onConfirm_;
};

}  // namespace pelundario
