// The page's fast replay: the headless run of a replay, frame after frame
// as fast as the page allows, showing its frames on the canvas, and writing
// the same trace, screenshot and sound files that `pelundario --headless`
// writes, into the page's memory file system for the page to hand out.
// Works in slices of animation frames so that the page stays responsive.
#pragma once

#include <cstdint>
#include <string>

#include "app/run/headless_run.h"
#include "app/options.h"
#include "app/run/replay.h"
#include "platform/web/web_platform.h"

namespace pelundario {

class WebReplayRun {
 public:
  WebReplayRun(const Options& options, const Replay& replay);
  WebReplayRun(const WebReplayRun&) = delete;
  WebReplayRun& operator=(const WebReplayRun&) = delete;

  // Opens the outputs and runs from the next animation frame on; tells the
  // page at once when the outputs cannot be opened.
  void start();
  void animationFrame();

 private:
  void finish(const std::string& error);

  Options options_;
  uint64_t frames_;
  platform::WebPlatform canvas_;
  HeadlessRun run_;
  bool looping_ = false;
  bool finished_ = false;
};

}  // namespace pelundario
