#include "app/web/web_shell.h"

#include <algorithm>

#include "app/screens/game_screens.h"
#include "app/run/lock_step.h"
#include "core/frame_input.h"
#include "platform/web/web_page.h"

namespace pelundario {

namespace {

// Where the title's menu rows and the options hint lie on the picture.
constexpr int MenuLeft = 32, MenuRight = 346;               // px
constexpr int MenuRowsTop = MenuCursorTop - 2;              // px
constexpr int OptionsHintLeft = 430, OptionsHintTop = 318;  // px

// The longest two frames of the 16/17/17 schedule.
constexpr uint32_t TwoFramesMs = 34;

bool bindsTab(const KeyBindings& keys) {
  for (const auto& action : keys) {
    for (const KeyCode key : action) {
      if (key != NoKey && platformKey(key) == platform::Key::Tab) return true;
    }
  }
  return false;
}

void onAnimationFrame(void* shell) {
  static_cast<WebShell*>(shell)->animationFrame();
}

}  // namespace

WebShell::WebShell(const Options& options, const Replay& replay, const RunFiles& files)
    : replay_(replay),
      game_(PlatformServices{platform_, platform_, platform_, platform_, fileWriter_, nullptr},
            files.game, windowSettings(files, options)) {
  // A replay plays its frames; then the keys and the gamepad take over.
  if (replay_.length() > 0) game_.feedReplay(&replay_);
  game_.setVersusRun(replay_.versus());
  // As on the desktop: a demo would put its frames into a recording.
  recordPath_ = options.record;
  // Its recording holds one player: versus cannot be opened from its title.
  if (!recordPath_.empty()) game_.allowVersusEntry(false);
  if (options.replay.empty() && recordPath_.empty()) game_.attract().enable();
  // A page cannot open UDP ports: the setup screen says where online play is.
  if (options.replay.empty() && recordPath_.empty()) game_.offerOnline(OnlineOffer::NeedsDesktop);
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
  // Ctrl+Q, or the options screen's quit row in the frames before.
  if (platform_.takeQuitKey() || game_.quitRequested()) {
    close();
    platform::gameEnded();
    return;
  }
  // Tab moves the page's focus unless the game reads it: a binding, or in
  // versus the left player's keys (Tab pauses there by default).
  const GameState state = game_.flow().gameState;
  const bool versus = isVersusState(state) || state == GameState::VersusSetup;
  platform_.setTabForGame(game_.screens().options().capturing() ||
                          bindsTab(game_.settings().keys) ||
                          (versus && bindsTab(game_.settings().leftKeys)));
  const double started = platform::WebPlatform::preciseNowMs();
  uint32_t frames = 0;
  // The first call only starts the clock; msUntilNextFrame is 0 until then.
  while (game_.msUntilNextFrame() == 0) {
    game_.effects().clear();
    if (!game_.frameTick()) break;
    ++frames;
    if (!recordPath_.empty()) recorder_.recordFrame(game_.input(), game_.shellKey());
    game_.audio().renderUntil(samplesDueAt(frameDueMs(game_.framesRun())));
  }
  if (frames > 0) frameTimes_.record(platform::WebPlatform::preciseNowMs() - started, frames);
}

void WebShell::touchHeld(const platform::TouchSample& held) {
  platform_.setTouchHeld(held);
}

void WebShell::pictureTapped(int x, int y) {
  using platform::TouchSample;
  const GameFlow& flow = game_.flow();
  // A released sample first, so that each press is a change.
  std::array<TouchSample, 12> steps{};
  int count = 1;
  const auto press = [&](const TouchSample& held) {
    steps[count++] = held;
    steps[count++] = TouchSample{};
  };
  const bool onTitle = flow.gameState == GameState::Title && !game_.screens().options().isOpen() &&
                       !game_.attract().playing();
  if (onTitle) {
    if (x >= OptionsHintLeft && y >= OptionsHintTop) {
      press(TouchSample{0, 0, true});
    } else if (x >= MenuLeft && x < MenuRight && y >= MenuRowsTop &&
               y < MenuRowsTop + MenuRowHeight * (MenuLastRow + 1)) {
      const int row = (y - MenuRowsTop) / MenuRowHeight;
      for (int at = flow.selectedMode; at != row; at += row > at ? 1 : -1) {
        press(TouchSample{row > at ? MaskDown : MaskUp, 0, false});
      }
      press(TouchSample{0, ButtonDecide, false});
    } else {
      return;
    }
  } else if (flow.gameState == GameState::Playing || flow.gameState == GameState::Paused ||
             game_.screens().options().isOpen()) {
    return;
  } else {
    press(TouchSample{0, ButtonDecide, false});
  }
  platform_.queueTouchSteps(steps.data(), count);
}

bool WebShell::saveRecording() {
  if (recordPath_.empty()) return false;
  platform::FileWriter plain;  // a download, not a file to keep
  return recorder_.save(recordPath_, plain);
}

void WebShell::pageLeft() {
  platform_.releaseAllKeys();
  game_.windowLeft();
}

void WebShell::pageEntered() {
  game_.windowEntered();
}

void WebShell::padRemoved() {
  game_.padRemoved();
}

void WebShell::fullscreenChanged(bool on) {
  // Nothing is applied when the setting already matches, as when the page reports a change the
  // setting itself caused.
  if (game_.settings().fullscreen == on) return;
  Settings settings = game_.settings();
  settings.fullscreen = on;
  game_.applySettings(settings);
}

void WebShell::setHidden(bool hidden) {
  if (hidden) pageLeft();
  // The game pauses as on the desktop, by the pause a sample takes: the
  // clock runs on for the frames that take it (two, should Escape be held).
  platform_.setHidden(hidden, game_.pausePending() ? game_.msUntilNextFrame() + TwoFramesMs : 0);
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
  // stateLine_ has one char more than the capacity of a line, so the terminator fits even after a
  // full line. The next call overwrites the text returned.
  stateLine_[kept] = '\0';
  return stateLine_;
}

}  // namespace pelundario
