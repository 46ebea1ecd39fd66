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
// How long a side that said goodbye reads on for the peer's, which may have
// crossed it; the peer closing the link ends the wait sooner.
constexpr uint32_t CrossingWaitMs = 1000;

Replay versusRun() {
  Replay r;
  r.setVersus(true);
  return r;
}

}  // namespace

HelloPacket ourHello(int inputDelay, uint32_t seed) {
  return {NetProtocolVersion, PELUNDARIO_VERSION, versusRulesHash(), static_cast<uint8_t>(inputDelay), seed};
}

OnlineRun::OnlineRun(const Replay& replay, NetSide side, NetTransport& transport, int inputDelay,
                     const GameFiles& files)
    : replay_(replay),
      side_(side),
      total_(replay.length()),
      game_(versusRun(), nullptr, files, nullptr, GameSettings()),
      // The host deals the match from the seed its replay implies, so that
      // both sides' files are those of the replay run offline.
      match_(transport, ourHello(inputDelay, replay.seed()), VersusRunSim{}, side,
             [this](uint32_t frame) { return ownInput(frame); }) {
  match_.setSeeding([this](VersusRunSim& start, uint32_t seed) {
    start.match.start(seed);
    game_.setVersusSeed(seed);
  });
  match_.setKeptObserver([this](uint32_t frame, NetInput left, NetInput right) {
    if (frame >= total_) return;
    ReplayFrame f;
    f.directionMask = left.directionMask;
    f.buttons = static_cast<int32_t>(left.buttons);
    f.directionMask2 = right.directionMask;
    f.buttons2 = static_cast<int32_t>(right.buttons);
    // A quit signal the frame took in is this side's quit all the same;
    // the frame runs, so that the files hold every kept frame.
    if (!game_.runFrame(f)) {
      quit_ = true;
      game_.runFrame(f);
    }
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
  if (match_.ended()) {
    // Our goodbye may have crossed the peer's: read it for a while, so
    // that both sides keep the larger count.
    if (quit_ || !match_.peer().awaitsCrossingGoodbye() || nowMs - endedAtMs_ >= CrossingWaitMs) return false;
    match_.tick(nowMs, {});
    return true;
  }
  if (quit_) {
    match_.leave(ByeReason::Quit);
    endedAtMs_ = nowMs;
    return true;
  }
  match_.tick(nowMs, ownInput(match_.rollback().localFrames()));
  // The goodbye of a peer that finished the match names every frame of it,
  // with the inputs before it: those are kept now.
  if (match_.ended()) {
    endedAtMs_ = nowMs;
    return true;
  }
  if (match_.rollback().confirmedFrames() < total_) return true;
  // Done: stay until the peer has every input of ours it needs, which
  // keeps the last frames here too.
  if (!leaving_) {
    leaving_ = true;
    leavingSinceMs_ = nowMs;
  }
  if (completed() || nowMs - leavingSinceMs_ >= LeaveWaitMs) {
    match_.leave(ByeReason::MatchOver);
    endedAtMs_ = nowMs;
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
