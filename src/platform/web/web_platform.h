// The browser behind the seam: the page's millisecond clock, which stands
// still while the page is hidden; the keyboard by key meaning, as the
// desktop reads it; every gamepad through the Gamepad API; the 640 x 360
// canvas, painted only in the rows that changed, and the page's fullscreen;
// the page's touch buttons, read as one more pad; and messages shown on the
// page. One instance, owned by the browser shell.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {

// One reading of the touch controls: direction bits (1 left, 2 right, 4 up,
// 8 down), button values as a pad gives them (4 choose and turn
// counter-clockwise, 8 turn clockwise, 256 pause) and the options key.
struct TouchSample {
  int mask = 0;
  uint32_t buttons = 0;
  bool options = false;
  bool any() const { return mask != 0 || buttons != 0 || options; }
};

class WebPlatform final : public Clock, public InputDevice, public Display, public MessageBox {
 public:
  // Listens to the document's key presses and releases.
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  uint32_t nowMs() override;
  bool keyHeld(Key key) override;
  // A gamepad with the browser's standard mapping reads as the desktop reads
  // a mapped controller; any other as a raw joystick (axes 0 and 1, button i
  // in bit i). The touch buttons add to it as a pad's D-pad and buttons, so
  // touch reaches the game in the very sample that keys and pads fill, and
  // a recording of a game played by touch replays it.
  JoystickSample readJoystick() override;
  JoystickSample readJoystick(int slot) override;
  int firstPad() override { return firstPad_; }
  // The id the browser gives the gamepad last read.
  std::string padName() override;
  void present(const uint32_t* pixels) override;
  void presentRows(const uint32_t* pixels, int firstRow, int rowCount) override;
  // The page's fullscreen. The browser grants it only during a gesture, so
  // a request made before the page has started waits for the gesture that
  // starts it. The page always fits the canvas to its window itself: there
  // is no window scale to set.
  bool setFullscreen(bool on) override;
  bool fullscreen() const override;
  // On the page and in the console: the page has no modal box that would
  // not also stop the game.
  void show(const char* text) override;

  // The page was hidden or shown again. Hidden time does not count on the
  // clock, so a page coming back runs on instead of catching up on every
  // frame it missed. The clock stops graceMs after the page is hidden, so
  // that the frames due by then (the one that pauses a game) still run.
  void setHidden(bool hidden, uint32_t graceMs = 0);
  // The page lost the focus: its key releases go elsewhere, so nothing
  // counts as held any more.
  void releaseAllKeys();

  // What the page's touch buttons hold now. A tap shorter than a frame
  // still counts: whatever went down since the last reading is held for it.
  void setTouchHeld(const TouchSample& held);
  // Readings to give in turn before the touch buttons count again (a tap
  // on a title row becomes the presses that choose it). False, queueing
  // nothing, when they do not fit beside the ones still waiting.
  bool queueTouchSteps(const TouchSample* steps, int count);
  // Tab moves the focus through the page unless the game wants it (bound
  // to an action, or the options screen waits for a key to bind).
  void setTabForGame(bool forGame) { tabForGame_ = forGame; }
  // Ctrl+Q since the last call: the player asks to quit.
  bool takeQuitKey();

  // Milliseconds with a fraction, for measuring.
  static double preciseNowMs();

  // Records a key going down or up (see webKeyFor); false for keys the
  // game does not read.
  bool keyEvent(const char* key, const char* code, bool down);
  // The whole key event as the page sees it; true when the game used it,
  // so the browser does nothing more with it.
  bool keyboardEvent(const char* key, const char* code, bool down, bool ctrl, bool modified);

 private:
  static constexpr int HeldSlots = 16;     // keys held at once that are remembered
  static constexpr int CodeBytes = 32;     // as the browser's event record holds them
  static constexpr int PadNameBytes = 64;  // as the browser's gamepad record holds it
  static constexpr int TouchStepSlots = 16;
  struct HeldKey {
    std::array<char, CodeBytes> code{};  // the physical key, so its release finds it
    Key key = Key::Count;
  };

  double runningMs() const;
  JoystickSample readGamepad();
  TouchSample nextTouchSample();

  std::array<HeldKey, HeldSlots> held_{};
  std::array<char, PadNameBytes> padName_{};
  int firstPad_ = -1;          // the gamepad readJoystick() read
  std::vector<uint8_t> rgba_;  // the canvas picture, four bytes a pixel
  TouchSample touchHeld_;
  TouchSample touchLatched_;  // went down since the last reading
  std::array<TouchSample, TouchStepSlots> touchSteps_{};
  int touchStepsFirst_ = 0;
  int touchStepsCount_ = 0;
  bool tabForGame_ = false;
  bool quitKey_ = false;
  bool hidden_ = false;
  double hiddenSinceMs_ = 0;
  double hiddenTotalMs_ = 0;
};

}  // namespace pelundario::platform
