// The game in a browser page: the web platform and the game objects, run on
// the page's animation frames. Each animation frame runs every frame of the
// 16/17/17 ms schedule that has fallen due, late ones back to back, and
// after each frame mixes the sound in lock-step, as the headless run does,
// for the page's AudioWorklet. There is no render thread in the browser.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/game.h"
#include "app/run/input_recorder.h"
#include "app/options.h"
#include "app/run/replay.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/run/trace.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_platform.h"
#include "platform/web/web_storage.h"

namespace pelundario {

// How long the page's animation frames kept the main thread busy, for the
// benchmark to read: the newest Capacity durations of animation frames in
// which at least one game frame ran. A plain record, read from JavaScript.
struct FrameTimes {
  static constexpr uint32_t Capacity = 4096;
  uint32_t count = 0;                // recorded in all; the newest is at (count - 1) % Capacity
  uint32_t framesRun = 0;            // game frames in those animation frames
  std::array<float, Capacity> ms{};  // ms each

  void record(double elapsedMs, uint32_t frames) {
    ms[count % Capacity] = static_cast<float>(elapsedMs);
    ++count;
    framesRun += frames;
  }
};

class WebShell {
 public:
  // replay: played in real time instead of the player's input while it
  // lasts (empty: none); then the keys and the gamepad take over. files:
  // where the data, the ranking and the settings are in the page's file
  // system; the settings are in force from the first frame and written
  // back (into the browser's storage) as on the desktop. As there, the
  // attract mode is on unless a replay plays, and options.demo starts it
  // at once.
  WebShell(const Options& options, const Replay& replay, const RunFiles& files);
  WebShell(const WebShell&) = delete;
  WebShell& operator=(const WebShell&) = delete;

  // Tells the page and runs from the next animation frame on.
  void start();
  void animationFrame();

  // The page lost the focus or was hidden: nothing is held any more, a
  // game in play pauses as Escape would pause it, and with mute in the
  // background the sound goes until the page has the focus again.
  void pageLeft();
  void pageEntered();
  void setHidden(bool hidden);
  // A gamepad was pulled out: a game in play pauses, as on the desktop.
  void padRemoved();
  // The page went into or out of fullscreen (F11, its button, the
  // browser's own Escape): the fullscreen setting follows it.
  void fullscreenChanged(bool on);
  // The page is going away: the game shuts down as when its window closes
  // (the ranking is saved). Runs once.
  void close();

  // What the page's touch buttons hold (see WebPlatform::setTouchHeld).
  void touchHeld(const platform::TouchSample& held);
  // A tap on the picture at game pixel (x, y): on the title a menu row is
  // chosen (the cursor moves there, then the row is chosen) and the bottom
  // line's options part opens the options; on the screens that wait for
  // the decide button it is that button; a demo ends. In play it does
  // nothing: the touch buttons play. All of it as input samples, so a
  // recording keeps it.
  void pictureTapped(int x, int y);
  // With options.record set, the input of every frame so far as a replay
  // file there, in the page's memory (never in the browser's storage).
  bool saveRecording();

  // The trace line of the last frame that ran, as the headless trace writes
  // it, terminated; the page's tests read the game's state from it.
  const char* stateLine();
  const FrameTimes& frameTimes() const { return frameTimes_; }

 private:
  Replay replay_;
  platform::WebPlatform platform_;
  platform::WebFileWriter fileWriter_;
  platform::WebAudioQueue audioQueue_;
  Game game_;
  uint64_t blocksMixed_ = 0;
  std::string recordPath_;  // "": nothing is recorded
  InputRecorder recorder_;
  bool closed_ = false;
  FrameTimes frameTimes_;
  char stateLine_[TraceLineCapacity + 1] = {};
};

}  // namespace pelundario
