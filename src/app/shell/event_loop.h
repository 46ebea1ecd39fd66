// The windowed game's main loop: every queued event is handled first; when
// none is queued a frame runs if one is due, and otherwise the loop sleeps
// in the event wait until the next frame falls due, so it never spins. The
// system is asked for new events once per frame: by that wait, or, for a
// frame already due (catching up), by one pump just before it.
//
// Frames that only wait for a press while nothing is held (an idle title,
// a still screen) are slept through when the platform hears every input
// as it comes: the sleep ends at the first event, or before the first
// frame that may do more, and the frames that fell due in it then run back
// to back on the input as it was, as late frames always do. They read,
// draw and sound the same; the process just wakes a few times a second
// instead of sixty.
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
  // How long to sleep through quiet frames, wait ms before the next is due;
  // 0: wait for the next frame as usual.
  uint32_t dozeMs(uint32_t wait);

  platform::EventSource& events_;
  Game& game_;
  FrameHook beforeFrame_;
  FrameHook afterFrame_;
};

}  // namespace pelundario
