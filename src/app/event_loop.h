// The windowed game's main loop: every queued event is handled first; when
// none is queued a frame runs if one is due, and otherwise the loop sleeps
// in the event wait until the next frame falls due, so it never spins. The
// system is asked for new events once per frame: by that wait, or, for a
// frame already due (catching up), by one pump just before it.
#pragma once

#include <functional>

#include "app/game.h"
#include "platform/platform.h"

namespace pelundario {

// What the game does about one platform event other than Quit and Repaint:
// leaving the window pauses the play (and mutes, if so set), coming back
// unmutes, a pulled-out pad pauses, F11 toggles fullscreen.
void handleEvent(Game& game, platform::Event event);

class EventLoop {
 public:
  // Called before a frame may run (with the number the frame would get) and
  // after each frame that ran.
  using FrameHook = std::function<void(uint64_t frame)>;

  EventLoop(platform::EventSource& events, Game& game) : events_(events), game_(game) {}

  void setBeforeFrame(FrameHook hook) { beforeFrame_ = std::move(hook); }
  void setAfterFrame(FrameHook hook) { afterFrame_ = std::move(hook); }

  // Runs until a Quit event (window closed, SIGINT or SIGTERM), or until
  // the player quits on the options screen.
  void run();

 private:
  enum class Handled { Idle, Busy, Quit };
  Handled handle(platform::Event event);

  platform::EventSource& events_;
  Game& game_;
  FrameHook beforeFrame_;
  FrameHook afterFrame_;
};

}  // namespace pelundario
