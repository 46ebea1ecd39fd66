// The window's side of an online versus match: this player's sample of each
// frame goes to the rollback, the picture is the rollback's current match
// (with the other side's input predicted), and the sounds follow what the
// match as shown has done. A frame's board sounds play when it first runs;
// when a correction runs frames again, what was already played for a frame
// is not played twice, what is new plays, and a sound the correction took
// back is stopped on its board's channel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/run/versus_run_sim.h"
#include "gfx/letters.h"
#include "music/sound_requests.h"
#include "net/online_match.h"

namespace pelundario {

class HeadlessRun;
struct GameFiles;

// A seed for a new match, different each time (never 0).
uint32_t seedFromClock();

// What a window frame of the match asks of the screens beyond the board
// sounds, which the match plays itself.
struct OnlineFrame {
  bool roundEnded = false;      // a round ended in a frame first run now: the jingle
  bool countInStarted = false;  // a round's count-in began: the versus song
};

class OnlineVersus {
 public:
  // seed: what this side proposes to deal the match from; the host's is
  // the one played, and the joiner's is never used.
  OnlineVersus(NetTransport& transport, NetSide side, int inputDelay, uint32_t seed = seedFromClock());
  ~OnlineVersus();

  // Writes the kept frames as a versus replay (the headless pair's
  // recording, byte for byte, with the match's seed): both sides' files are
  // equal, of a match ended early by either side too; false with a message
  // when it cannot be made.
  bool setRecording(const std::string& file, const GameFiles& files, std::string& error);
  // Greets the peer; the link must be up.
  void start(uint32_t nowMs);
  // One frame of the window with this player's own sample.
  OnlineFrame tick(uint32_t nowMs, NetInput sample, SoundRequests& sound);
  // This player leaves (quit, the window closed, the match is over): the
  // peer is told, and the match ends here.
  void leave(bool matchOver);
  // A quit signal arrived while the recording's headless game held the
  // signals (it catches them so that its files are finished).
  bool quitSignalled();
  // Writes the recording, if one was asked for; false with a message.
  bool finish(std::string& error);

  // The match as shown: confirmed frames and the prediction past them.
  const VersusMatch& match() const { return online_.rollback().current().match; }
  const VersusSim& shown() const { return online_.rollback().current(); }
  NetSide side() const { return online_.rollback().localSide(); }
  // Both hellos agreed and frames run.
  bool playing() const { return online_.rollback().frames() > 0; }
  bool ended() const { return online_.ended(); }
  // The seed the match is dealt from, once it plays.
  uint32_t seed() const { return online_.seed(); }
  // Why the match ended early, as the player reads it; "" while it runs or
  // when it was played to its end.
  std::string endMessage();
  const OnlineStats& stats() const { return online_.stats(); }
  NetPeer& peer() { return online_.peer(); }
  uint32_t frames() const { return online_.rollback().frames(); }
  uint32_t confirmedFrames() const { return online_.rollback().confirmedFrames(); }
  // The frame the next sample is this player's input of.
  uint32_t nextInputFrame() const { return online_.rollback().localFrames(); }
  // Sounds asked for and stopped so far, over the whole match.
  uint64_t soundsPlayed() const { return played_; }
  uint64_t soundsStopped() const { return stopped_; }

 private:
  struct Heard {
    uint32_t frame = UINT32_MAX;
    std::array<PlayEvents, VersusPlayers> boards{};
  };
  static constexpr size_t HeardFrames = MaxRollbackFrames + 4;

  void onFrame(uint32_t frame, const VersusSim& sim, bool rerun);

  OnlineMatch<VersusRunSim> online_;
  std::array<Heard, HeardFrames> heard_{};
  SoundRequests* sound_ = nullptr;  // during tick
  OnlineFrame frame_;
  std::unique_ptr<HeadlessRun> recording_;  // the confirmed frames, run once each
  bool left_ = false;
  bool recordingDone_ = false;  // the match's last frame is in it
  bool quitSignal_ = false;
  uint64_t played_ = 0;
  uint64_t stopped_ = 0;
};

// The reasons an online match ends early that read alone (the ones naming
// versions or a packet's fault quote them and stay as written): the window
// shows them in the player's language.
std::span<const char* const> onlineEndMessages();
// How the window shows one in OnlineMessageWidth: on one line of the usual
// letters, else on two split at a space, else on one of the small letters.
constexpr int OnlineMessageWidth = 376;  // px
struct MessageLines {
  std::vector<std::string> lines;
  LetterStyle style = LetterStyle::Hint;
};
MessageLines onlineMessageLines(const std::string& message);

// The waiting panel's lines: where a host is reached (its UDP port, then
// the machine's addresses), or the address a join waits on.
std::vector<std::string> hostWaitingLines(uint16_t port, const std::vector<std::string>& addresses);
std::string joinWaitingLine(const std::string& hostName, uint16_t port);

// A player's sample as the online match sends it: the keys' and the pad's
// directions and buttons merged, as the one-player game merges them.
NetInput netInputOf(const RawInput& raw);

}  // namespace pelundario
