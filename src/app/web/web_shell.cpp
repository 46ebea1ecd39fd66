#include "app/web/web_shell.h"

#include <algorithm>

#include "app/lock_step.h"
#include "platform/web/web_page.h"

namespace pelundario {

namespace {

void onAnimationFrame(void* shell) {
  static_cast<WebShell*>(shell)->animationFrame();
}

}  // namespace

WebShell::WebShell(const Options& options, const Replay& replay, const RunFiles& files)
    : replay_(replay),
      game_(PlatformServices{platform_, platform_, platform_, platform_, fileWriter_, nullptr},
            files.game,
            GameSettings{settingsWithOptions(files.settings.settings(), options),
                         files.settingsFile, files.settings}) {
  // A replay plays its frames; then the keys and the gamepad take over.
  if (replay_.length() > 0) game_.feedReplay(&replay_);
  game_.setVersusRun(replay_.versus());
  if (options.replay.empty()) game_.attract().enable();
  if (options.demo) game_.attract().startAtOnce();
  game_.openWindow();
  // The page fits the canvas to its window; only fullscreen is the page's to set.
  if (game_.settings().fullscreen) platform_.setFullscreen(true);
  game_.audio().setBlockSink(
      [this](const int16_t* block, int) { audioQueue_.queueBlock(block, blocksMixed_++); });
}

void WebShell::start() {
  platform::announceToPage(this, "play");
  platform::runEachAnimationFrame(onAnimationFrame, this);
}

void WebShell::animationFrame() {
  if (closed_) return;
  const double started = platform::WebPlatform::preciseNowMs();
  uint32_t frames = 0;
  // The first call only starts the clock; msUntilNextFrame is 0 until then.
  while (game_.msUntilNextFrame() == 0) {
    game_.effects().clear();
    if (!game_.frameTick()) break;
    ++frames;
    game_.audio().renderUntil(samplesDueAt(frameDueMs(game_.framesRun())));
  }
  if (frames > 0) frameTimes_.record(platform::WebPlatform::preciseNowMs() - started, frames);
}

void WebShell::pageLeft() {
  platform_.releaseAllKeys();
  GameFlow& flow = game_.flow();
  if (flow.gameState == GameState::Playing) flow.setGameState(GameState::Paused);
  game_.windowLeft();
}

void WebShell::pageEntered() {
  game_.windowEntered();
}

void WebShell::padRemoved() {
  game_.padRemoved();
}

void WebShell::fullscreenChanged(bool on) {
  if (game_.settings().fullscreen == on) return;
  Settings settings = game_.settings();
  settings.fullscreen = on;
  game_.applySettings(settings);
}

void WebShell::setHidden(bool hidden) {
  if (hidden) pageLeft();
  platform_.setHidden(hidden);
}

void WebShell::close() {
  if (closed_) return;
  closed_ = true;
  platform::stopAnimationFrames();
  game_.closeWindow();
}

const char* WebShell::stateLine() {
  char line[TraceLineCapacity];
  const size_t length = formatTraceLine(game_, game_.framesRun(), line);
  // Without its newline: the page reads one line.
  const size_t kept = length > 0 && line[length - 1] == '\n' ? length - 1 : length;
  std::copy(line, line + kept, stateLine_);
  stateLine_[kept] = '\0';
  return stateLine_;
}

}  // namespace pelundario
