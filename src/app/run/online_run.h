// One side of an online versus match played from a versus replay: this side
// plays its own column of the replay in real time (the host the left player,
// the joiner the right), the other side's arrives over the link, and the
// rollback runs the match with both. Each frame whose inputs are both known
// runs once more in a headless game of its own, which writes the trace and
// the recording: both sides' files then equal each other and those of the
// replay run offline, byte for byte. A match ended early by a goodbye ends
// both sides' files at the frame the goodbye names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/run/headless_run.h"
#include "app/run/replay.h"
#include "net/online_match.h"
#include "app/run/versus_run_sim.h"
#include "net/versus_sim.h"

namespace pelundario {

class OnlineRun {
 public:
  OnlineRun(const Replay& replay, NetSide side, NetTransport& transport, int inputDelay,
            const GameFiles& files = {});

  // The trace and the recording of the confirmed frames; false with a
  // message when one cannot be created.
  bool setOutputs(const std::string& trace, const std::string& record, std::string& error);
  // Greets the peer; the link must be up.
  void start(uint32_t nowMs);
  // One frame of the window. False once this side is done: every frame of
  // the replay confirmed and the peer sure to have all of ours, or the
  // match ended early (the peer left, the link was lost, a desync, a quit
  // signal).
  bool tick(uint32_t nowMs);
  // Closes the confirmed game (its trace and recording). True when the match
  // was played to its end; false with the reason otherwise.
  bool finish(std::string& message);

  bool completed() const { return confirmed_ == total_; }
  uint64_t framesKept() const { return confirmed_; }
  // A quit signal arrived (SIGTERM, SIGINT, SIGHUP).
  bool stopRequested();
  const OnlineStats& stats() const { return match_.stats(); }
  NetPeer& peer() { return match_.peer(); }

 private:
  NetInput ownInput(uint32_t frame) const;

  const Replay& replay_;
  NetSide side_;
  uint64_t total_;         // frames of the replay, all to be confirmed
  uint64_t confirmed_ = 0;
  HeadlessRun game_;       // the confirmed frames, run once each
  OnlineMatch<VersusRunSim> match_;
  bool quit_ = false;
  bool leaving_ = false;
  uint32_t leavingSinceMs_ = 0;
  uint32_t endedAtMs_ = 0;
};

// The hello of this copy of the game, proposing seed for the match.
HelloPacket ourHello(int inputDelay, uint32_t seed);

}  // namespace pelundario
