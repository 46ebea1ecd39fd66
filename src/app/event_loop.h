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

class EventLoop {
 public:
  // Called before a frame may run (with the number the frame would get) and
  // after each frame that ran.
  using FrameHook = std::function<void(uint64_t frame)>;

  EventLoop(platform::EventSource& events, Game& game) : events_(events), game_(game) {}

  void setBeforeFrame(FrameHook hook) { beforeFrame_ = std::move(hook); }
  void setAfterFrame(FrameHook hook) { afterFrame_ = std::move(hook); }

  // Runs until a Quit event (window closed, SIGINT or SIGTERM).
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
