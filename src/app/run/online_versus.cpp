#include "app/run/online_versus.h"

#include <chrono>
#include <string_view>
#include <utility>

#include "app/catalog.h"
#include "app/run/headless_run.h"
#include "app/run/online_run.h"
#include "input/input_state.h"

namespace pelundario {
namespace {

// The channel a sound of a board's events plays on, before the board's shift.
int channelOf(int id) {
  if (id == MoveSoundLogId) return MoveSound.channel;
  const std::optional<SoundEffect> effect = soundEffectOf(id);
  return effect ? soundEffectEntry(*effect).channel : -1;
}

void playOne(SoundRequests& board, int id) {
  if (id == MoveSoundLogId)
    board.playChannelText(MoveSound.channel, MoveSound.text);
  else
    board.playEffect(id);
}

}  // namespace

std::span<const char* const> onlineEndMessages() {
  static constexpr const char* Messages[] = {
      trNoop("connection lost"),
      trNoop("the other side left the match"),
      trNoop("the other side refused the match"),
      trNoop("the other side dropped the connection"),
      trNoop("the matches on the two sides differ"),
      trNoop("the other side plays by different rules"),
      trNoop("the other side greeted twice"),
      trNoop("the other side sent inputs out of its window"),
      trNoop("the other side sent a checksum out of turn"),
      trNoop("the match is over"),
      trNoop("no answer from the other side"),
  };
  return Messages;
}

MessageLines onlineMessageLines(const std::string& message) {
  const auto fits = [](std::string_view line) {
    return lettersWidth(line, LetterStyle::Hint) <= OnlineMessageWidth;
  };
  if (fits(message)) return {{message}, LetterStyle::Hint};
  // The space nearest the middle gives the most even lines.
  const size_t middle = message.size() / 2;
  const auto off = [&](size_t at) { return at > middle ? at - middle : middle - at; };
  size_t best = std::string::npos;
  for (size_t i = message.find(' '); i != std::string::npos; i = message.find(' ', i + 1)) {
    if (best == std::string::npos || off(i) < off(best)) best = i;
  }
  if (best != std::string::npos) {
    std::string first = message.substr(0, best), second = message.substr(best + 1);
    if (fits(first) && fits(second)) return {{std::move(first), std::move(second)}, LetterStyle::Hint};
  }
  return {{message}, LetterStyle::Note};
}

std::vector<std::string> hostWaitingLines(uint16_t port, const std::vector<std::string>& addresses) {
  std::vector<std::string> lines{"UDP PORT " + std::to_string(port)};
  lines.insert(lines.end(), addresses.begin(), addresses.end());
  return lines;
}

std::string joinWaitingLine(const std::string& hostName, uint16_t port) {
  return hostName + ":" + std::to_string(port);
}

NetInput netInputOf(const RawInput& raw) {
  InputState state;
  state.sampleInput(DirectionMode::FourWay, raw);
  return {static_cast<uint8_t>(state.directionMask & 0xF), static_cast<uint32_t>(state.buttons)};
}

uint32_t seedFromClock() {
  // Two clocks' nanoseconds, mixed (splitmix64's finish) so that matches
  // started a moment apart are dealt far apart.
  uint64_t x = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
               static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) << 17;
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  x ^= x >> 31;
  const uint32_t seed = static_cast<uint32_t>(x ^ (x >> 32));
  return seed != 0 ? seed : 1;
}

OnlineVersus::OnlineVersus(NetTransport& transport, NetSide side, int inputDelay, uint32_t seed)
    : online_(transport, ourHello(inputDelay, seed), VersusRunSim{}, side) {
  online_.setSeeding([this](VersusRunSim& start, uint32_t agreed) {
    start.match.start(agreed);
    // The recording says the seed, so that it replays offline.
    if (recording_) recording_->setVersusSeed(agreed);
  });
  online_.setFrameObserver(
      [this](uint32_t frame, VersusRunSim& sim, bool rerun) { onFrame(frame, sim, rerun); });
  online_.setKeptObserver([this](uint32_t, NetInput left, NetInput right) {
    if (!recording_ || recordingDone_) return;
    ReplayFrame f;
    f.directionMask = left.directionMask;
    f.buttons = static_cast<int32_t>(left.buttons);
    f.directionMask2 = right.directionMask;
    f.buttons2 = static_cast<int32_t>(right.buttons);
    // A quit signal the recording's game took in is still this player's;
    // the frame runs all the same.
    if (!recording_->runFrame(f)) {
      quitSignal_ = true;
      recording_->runFrame(f);
    }
    // Both sides keep the same frames, but a match played out goes on a
    // little on each: the frame that ends the match is where both
    // recordings end alike.
    if (recording_->game().versus().phase() == VersusPhase::MatchOver) recordingDone_ = true;
  });
}

OnlineVersus::~OnlineVersus() = default;

bool OnlineVersus::setRecording(const std::string& file, const GameFiles& files,
                                std::string& error) {
  Replay versus;
  versus.setVersus(true);
  recording_ = std::make_unique<HeadlessRun>(versus, nullptr, files, nullptr, GameSettings());
  if (recording_->setOutputs({"", "", "", file, 0}, error)) return true;
  recording_.reset();
  return false;
}

void OnlineVersus::start(uint32_t nowMs) {
  online_.start(nowMs);
}

OnlineFrame OnlineVersus::tick(uint32_t nowMs, NetInput sample, SoundRequests& sound) {
  frame_ = {};
  // An ended match stands still under its message: the window shows how it
  // stood, not a prediction run on without the other player. A goodbye
  // that crossed ours is still read, for the frames both keep.
  if (left_) return frame_;
  if (online_.ended()) {
    online_.tick(nowMs, sample);
    return frame_;
  }
  sound_ = &sound;
  online_.tick(nowMs, sample);
  sound_ = nullptr;
  return frame_;
}

void OnlineVersus::onFrame(uint32_t frame, const VersusSim& sim, bool rerun) {
  Heard& heard = heard_[frame % HeardFrames];
  const bool known = rerun && heard.frame == frame;
  for (int side = 0; side < VersusPlayers; ++side) {
    const PlayEvents& now = sim.events.boards[side];
    PlayEvents& before = heard.boards[side];
    const int beforeCount = known ? before.soundCount : 0;
    std::array<bool, PlayEvents::SoundCapacity> matched{};
    if (sound_ == nullptr) continue;
    BoardSound board(*sound_, boardSoundPlace(side));
    for (int i = 0; i < now.soundCount; ++i) {
      bool found = false;
      for (int j = 0; j < beforeCount && !found; ++j) {
        if (!matched[j] && before.sounds[j] == now.sounds[i]) found = matched[j] = true;
      }
      if (found) continue;
      playOne(board, now.sounds[i]);
      ++played_;
    }
    for (int j = 0; j < beforeCount; ++j) {
      if (matched[j]) continue;
      if (const int channel = channelOf(before.sounds[j]); channel >= 0) {
        board.stopChannel(channel);
        ++stopped_;
      }
    }
  }
  if (!rerun || !known) {
    frame_.roundEnded = frame_.roundEnded || sim.events.roundEnded != RoundResult::None;
    frame_.countInStarted = frame_.countInStarted || sim.events.countInStarted;
  }
  heard.frame = frame;
  heard.boards = sim.events.boards;
}

void OnlineVersus::leave(bool matchOver) {
  if (left_) return;
  left_ = true;
  if (!online_.ended()) online_.leave(matchOver ? ByeReason::MatchOver : ByeReason::Quit);
}

std::string OnlineVersus::endMessage() {
  // Leaving is this player's own choice, and a match the peer left at its
  // end was played out: neither needs a word.
  if (left_ || !online_.ended()) return {};
  NetPeer& peer = online_.peer();
  if (peer.endReason() == ByeReason::MatchOver && match().phase() == VersusPhase::MatchOver)
    return {};
  return peer.endMessage();
}

bool OnlineVersus::quitSignalled() {
  if (recording_ && recording_->platform().pollEvent() == platform::Event::Quit) quitSignal_ = true;
  return quitSignal_;
}

bool OnlineVersus::finish(std::string& error) {
  if (!recording_) return true;
  const bool ok = recording_->close(error);
  recording_.reset();
  return ok;
}

}  // namespace pelundario
