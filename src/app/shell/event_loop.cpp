#include "app/shell/event_loop.h"

#include <algorithm>

namespace pelundario {

void handleEvent(Game& game, platform::Event event) {
  switch (event) {
    case platform::Event::Left:
      game.windowLeft();
      break;
    case platform::Event::Entered:
      game.windowEntered();
      break;
    case platform::Event::PadRemoved:
      game.padRemoved();
      break;
    case platform::Event::Fullscreen:
      game.toggleFullscreen();
      break;
    default:
      break;
  }
}

EventLoop::Handled EventLoop::handle(platform::Event event) {
  switch (event) {
    case platform::Event::None:
      return Handled::Idle;
    case platform::Event::Quit:
      return Handled::Quit;
    case platform::Event::Repaint:
      // The system lost the picture: show the back buffer as it stands.
      game_.screen().presentBackBuffer();
      return Handled::Busy;
    case platform::Event::Press:
      // Keys are read as held state each frame; this only tells the attract
      // mode that someone is there, even on a key the game does not use.
      game_.attract().notePress();
      return Handled::Busy;
    case platform::Event::Left:
    case platform::Event::Entered:
    case platform::Event::PadRemoved:
    case platform::Event::Fullscreen:
      handleEvent(game_, event);
      return Handled::Busy;
    case platform::Event::Other:
      return Handled::Busy;
  }
  return Handled::Busy;
}

uint32_t EventLoop::dozeMs(uint32_t wait) {
  const uint32_t limit = events_.inputSleepLimitMs();
  if (limit == 0) return 0;
  const int quiet = game_.framesAwaitingPress();
  if (quiet <= 0) return 0;
  // The first frame after the quiet ones falls due no sooner than this.
  const uint64_t reach = uint64_t{wait} + uint64_t{ShortestFrameMs} * static_cast<uint64_t>(quiet);
  return static_cast<uint32_t>(std::min<uint64_t>(reach, limit));
}

void EventLoop::run() {
  // An event handled since the last frame may have changed what the next
  // one reads, and what a doze was woken by is still unread: either way the
  // next wait asks the system instead of dozing.
  bool eventSinceFrame = false;
  bool arrivalUnread = false;
  // The frames that fell due in a doze run at once on the input as it was,
  // without asking the system in between: whatever came meanwhile came
  // after they were due.
  bool catchingUp = false;
  for (;;) {
    Handled handled = handle(events_.pollEvent());
    if (handled == Handled::Idle) {
      if (const uint32_t wait = game_.msUntilNextFrame(); wait > 0) {
        catchingUp = false;
        const uint32_t doze = eventSinceFrame || arrivalUnread ? 0 : dozeMs(wait);
        if (doze > 0) {
          arrivalUnread = events_.sleepUntilInput(doze);
          catchingUp = true;
          continue;
        }
        arrivalUnread = false;
        // Nothing to do until the next frame falls due or an event arrives;
        // a wait that runs out has just asked the system.
        handled = handle(events_.waitEvent(wait));
      } else if (!catchingUp) {
        events_.pumpEvents();
        handled = handle(events_.pollEvent());
      }
    }
    if (handled == Handled::Quit) return;
    if (handled == Handled::Busy) {
      eventSinceFrame = true;
      continue;
    }
    if (beforeFrame_) beforeFrame_(game_.framesRun() + 1);
    if (!game_.frameTick()) continue;
    eventSinceFrame = false;
    if (afterFrame_) afterFrame_(game_.framesRun());
    if (game_.quitRequested()) return;
  }
}

}  // namespace pelundario
