#include "app/run/online_run.h"

#include <utility>

namespace pelundario {
namespace {

#ifndef PELUNDARIO_VERSION
#define PELUNDARIO_VERSION "unknown"
#endif

// How long a side that is done waits for the peer to acknowledge its last
// inputs before it leaves all the same.
constexpr uint32_t LeaveWaitMs = 2000;

Replay versusRun() {
  Replay r;
  r.setVersus(true);
  return r;
}

}  // namespace

HelloPacket ourHello(int inputDelay) {
  return {NetProtocolVersion, PELUNDARIO_VERSION, versusRulesHash(), static_cast<uint8_t>(inputDelay)};
}

OnlineRun::OnlineRun(const Replay& replay, NetSide side, NetTransport& transport, int inputDelay,
                     const GameFiles& files)
    : replay_(replay),
      side_(side),
      total_(replay.length()),
      game_(versusRun(), nullptr, files, nullptr, GameSettings()),
      match_(transport, ourHello(inputDelay),
             [] {
               VersusRunSim sim;
               // The seed a versus run's match starts from: its loading frame's number.
               sim.match.start(1);
               return sim;
             }(),
             side, [this](uint32_t frame) { return ownInput(frame); }) {
  match_.setConfirmObserver([this](uint32_t frame, const VersusRunSim&, NetInput left, NetInput right) {
    if (frame >= total_ || quit_) return;
    ReplayFrame f;
    f.directionMask = left.directionMask;
    f.buttons = static_cast<int32_t>(left.buttons);
    f.directionMask2 = right.directionMask;
    f.buttons2 = static_cast<int32_t>(right.buttons);
    if (!game_.runFrame(f)) quit_ = true;
    ++confirmed_;
  });
}

NetInput OnlineRun::ownInput(uint32_t frame) const {
  const ReplayFrame f = replay_.frame(uint64_t{frame} + 1);
  if (side_ == NetSide::Left) return {static_cast<uint8_t>(f.directionMask), static_cast<uint32_t>(f.buttons)};
  return {static_cast<uint8_t>(f.directionMask2), static_cast<uint32_t>(f.buttons2)};
}

bool OnlineRun::setOutputs(const std::string& trace, const std::string& record, std::string& error) {
  return game_.setOutputs({trace, "", "", record, total_}, error);
}

void OnlineRun::start(uint32_t nowMs) { match_.start(nowMs); }

bool OnlineRun::stopRequested() {
  if (game_.platform().pollEvent() == platform::Event::Quit) quit_ = true;
  return quit_;
}

bool OnlineRun::tick(uint32_t nowMs) {
  stopRequested();
  if (quit_) {
    match_.peer().leave(ByeReason::Quit);
    return false;
  }
  match_.tick(nowMs, ownInput(match_.rollback().localFrames()));
  if (match_.ended()) {
    // A peer that finished the match left every input behind it: run on to
    // the end with them. Any other ending stops here.
    return !completed() && match_.peer().endReason() == ByeReason::MatchOver && !match_.waitingForPeer();
  }
  if (!completed()) return true;
  // Done: stay until the peer has every input of ours it needs.
  if (!leaving_) {
    leaving_ = true;
    leavingSinceMs_ = nowMs;
  }
  if (match_.peer().peerAcknowledged() >= total_ || nowMs - leavingSinceMs_ >= LeaveWaitMs) {
    match_.peer().leave(ByeReason::MatchOver);
    return false;
  }
  return true;
}

bool OnlineRun::finish(std::string& message) {
  std::string error;
  const bool written = game_.close(error);
  if (!written) {
    message = error;
    return false;
  }
  if (completed()) return true;
  message = quit_ ? "stopped" : match_.peer().endMessage();
  return false;
}

}  // namespace pelundario
