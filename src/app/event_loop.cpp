#include "app/event_loop.h"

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

void EventLoop::run() {
  for (;;) {
    Handled handled = handle(events_.pollEvent());
    if (handled == Handled::Idle) {
      if (const uint32_t wait = game_.msUntilNextFrame(); wait > 0) {
        // Nothing to do until the next frame falls due or an event arrives;
        // a wait that runs out has just asked the system.
        handled = handle(events_.waitEvent(wait));
      } else {
        events_.pumpEvents();
        handled = handle(events_.pollEvent());
      }
    }
    if (handled == Handled::Quit) return;
    if (handled == Handled::Busy) continue;
    if (beforeFrame_) beforeFrame_(game_.framesRun() + 1);
    if (!game_.frameTick()) continue;
    if (afterFrame_) afterFrame_(game_.framesRun());
    if (game_.quitRequested()) return;
  }
}

}  // namespace pelundario
