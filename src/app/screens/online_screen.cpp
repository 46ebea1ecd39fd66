// The versus screen of an online match: the wait for the other player, the
// match as this side runs it, and the message that ends it early.
#include <algorithm>
#include <cstdio>

#include "app/screens/game_screens.h"
#include "app/screens/key_hints.h"
#include "gfx/letters.h"

namespace pelundario {
namespace {

// How long a join waits for the host to answer; a host waits until its
// player gives up.
constexpr uint32_t JoinAnswerMs = 10000;
// How long the message of a match that ended early stands before the title,
// unless a press goes on sooner.
constexpr int EndMessageFrames = 6 * 60;

constexpr int PanelX = 120, PanelY = 120, PanelWidth = 400, PanelHeight = 120;  // px
constexpr int LineGap = 20;          // px between the waiting panel's lines
constexpr int MostWaitingLines = 5;  // the port and four addresses
constexpr int YouBelowCount = 28;    // px from the count-in's number down to "YOU"

}  // namespace

void GameScreens::startOnline(NetTransport& link, OnlineVersus& online, bool hosting,
                              std::vector<std::string> waiting) {
  onlineLink_ = &link;
  onlineHosting_ = hosting;
  online_ = &online;
  onlineWaiting_ = std::move(waiting);
  onlineMessage_.clear();
  onlineStarted_ = false;
  onlineFromSetup_ = false;
  onlineSinceMs_ = 0;
  onlineEndFrames_ = 0;
  versus_.start(1);
  sound_.stopAllChannels();
  flow_.setGameState(GameState::VersusCountIn);
}

void GameScreens::leaveOnline() {
  if (online_ == nullptr) return;
  online_->leave(online_->match().phase() == VersusPhase::MatchOver);
}

void GameScreens::endOnline() {
  std::string error;
  if (!online_->finish(error)) std::fprintf(stderr, "pelundario: %s\n", error.c_str());
  online_ = nullptr;
  onlineLink_ = nullptr;
  sound_.stopAllChannels();
  // From the setup the player goes back there, to play again or to try
  // another address.
  resumeSetup_ = onlineFromSetup_;
  flow_.setGameState(onlineFromSetup_ ? GameState::VersusSetup : GameState::Title);
}

void GameScreens::onlineFrame(uint32_t nowMs, NetInput sample, const FrameInput& input, bool back) {
  entering();
  if (!onlineMessage_.empty()) {
    // The match ended early: its message stands, then the title. A goodbye
    // of the other side's that crossed ours is still read meanwhile, so
    // that both recordings end alike.
    if (onlineStarted_) online_->tick(nowMs, sample, sound_);
    if (++onlineEndFrames_ >= EndMessageFrames || back || input.decidePressed()) {
      endOnline();
      return;
    }
    drawOnline();
    return;
  }
  if (!onlineStarted_) {
    if (onlineSinceMs_ == 0) onlineSinceMs_ = std::max<uint32_t>(nowMs, 1);
    if (back || input.pausePressed()) {
      online_->leave(false);
      endOnline();
      return;
    }
    if (onlineLink_->waitingForPeer()) {
      onlineLink_->pump();
      if (!onlineLink_->connected() || (!onlineHosting_ && nowMs - onlineSinceMs_ >= JoinAnswerMs))
        onlineMessage_ = "no answer from the other side";
      drawOnline();
      return;
    }
    online_->start(nowMs);
    onlineStarted_ = true;
  }
  if (back) {
    leaveOnline();
    endOnline();
    return;
  }
  const OnlineFrame frame = online_->tick(nowMs, sample, sound_);
  if (frame.roundEnded) {
    sound_.stopAllChannels();
    sound_.playEffect(SoundEffect::EndJingle);
  }
  if (frame.countInStarted) startVersusSong();
  const VersusMatch& match = online_->match();
  if (online_->ended()) {
    onlineMessage_ = online_->endMessage();
    // The other side left a finished match: this one ends as it would.
    if (onlineMessage_.empty()) onlineMessage_ = "the match is over";
  } else if (match.phase() == VersusPhase::MatchOver && match.phaseTimer() == 0 &&
             input.decidePressed() &&
             !sound_.isChannelPlaying(soundEffectEntry(SoundEffect::EndJingle).channel)) {
    online_->leave(true);
    endOnline();
    return;
  }
  drawOnline();
  const GameState next = versusStateOf(match);
  if (next != flow_.gameState) flow_.setGameState(next);
}

void GameScreens::drawOnline() {
  const bool playing = online_ != nullptr && onlineStarted_ && online_->playing();
  const VersusMatch& shown = playing ? online_->match() : versus_;
  drawVersus(screen_, shown, versusWords_);
  flow_.redrawPending = true;
  // Both boards look alike: each round's count-in says which one is this
  // player's, under its number.
  if (playing && shown.phase() == VersusPhase::CountIn) {
    const ScreenPoint label = VersusLayouts[static_cast<int>(online_->side())].label;
    drawLettersCentred(screen_, label.x, label.y + YouBelowCount, tr("YOU"), LetterStyle::Label);
  }
  const int centre = PanelX + PanelWidth / 2;
  if (!onlineMessage_.empty()) {
    drawFramedPanel(screen_, PanelX, PanelY, PanelWidth, PanelHeight);
    drawLettersCentred(screen_, centre, PanelY + 24, tr("ONLINE MATCH ENDED"), LetterStyle::Label);
    const MessageLines message = onlineMessageLines(tr(onlineMessage_.c_str()));
    const int first = PanelY + 60 - (static_cast<int>(message.lines.size()) - 1) * LineGap / 2;
    for (size_t i = 0; i < message.lines.size(); ++i) {
      drawLettersCentred(screen_, centre, first + LineGap * static_cast<int>(i),
                         fittedLetters(message.lines[i], message.style, OnlineMessageWidth),
                         message.style);
    }
    return;
  }
  if (playing) return;
  // A machine on several networks has several addresses: the panel grows
  // to show each, so the one the other player can reach is among them.
  const int lines = std::min<int>(static_cast<int>(onlineWaiting_.size()), MostWaitingLines);
  const int height = PanelHeight + std::max(0, lines - 2) * LineGap;
  const int top = PanelY - (height - PanelHeight) / 2;
  drawFramedPanel(screen_, PanelX, top, PanelWidth, height);
  drawLettersCentred(screen_, centre, top + 16,
                     onlineHosting_ ? tr("WAITING FOR A PLAYER") : tr("JOINING"), LetterStyle::Label);
  for (int i = 0; i < lines; ++i) {
    drawLettersCentred(screen_, centre, top + 48 + LineGap * i,
                       fittedLetters(onlineWaiting_[static_cast<size_t>(i)], LetterStyle::Hint,
                                     PanelWidth - 24),
                       LetterStyle::Hint);
  }
  drawLettersCentred(screen_, centre, top + height - 28, std::string("ESC  ") + tr("BACK"),
                     LetterStyle::Hint);
}

}  // namespace pelundario
