// The platform without a window, for tests, tools and replays: a virtual
// millisecond clock the caller moves, scripted keys and joystick, presents
// counted (the picture stays in the caller's back buffer), and message box
// texts on stderr.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {

class HeadlessPlatform final : public Clock,
                               public InputDevice,
                               public Display,
                               public EventSource,
                               public MessageBox {
 public:
  // Catches SIGINT, SIGTERM and SIGHUP (a closed terminal) so that a
  // headless run can be stopped like a window that is closed; the
  // destructor puts the previous handlers back.
  HeadlessPlatform();
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  void setNowMs(uint32_t ms) { nowMs_ = ms; }
  void advanceMs(uint32_t ms) { nowMs_ += ms; }  // wraps like the tick counter

  // What one input sample reads: direction mask bits (1 left, 2 right, 4 up,
  // 8 down) as held arrow keys, every other key released; buttons as the
  // joystick's button mask of a successful read with centred axes.
  void setInput(int directionMask, uint32_t buttons);
  void setKey(Key key, bool held);
  void setJoystick(JoystickSample sample) { joysticks_[0] = sample; }
  void setJoystick(int slot, JoystickSample sample) { joysticks_.at(slot) = sample; }

  void requestQuit() { quitRequested_ = true; }  // the next pollEvent returns Quit
  // Events as the window system would send them (focus, a pad pulled out),
  // returned by pollEvent in order after any Quit.
  void queueEvent(Event event) { queued_.push_back(event); }

  // The buffer of the last present (ScreenWidth * ScreenHeight pixels), not
  // a copy, so a headless present costs nothing (a --screenshot reads the
  // game's back buffer itself). All black before the first present.
  const uint32_t* presented() const { return presented_; }
  int presentCount() const { return presentCount_; }
  const std::string& lastMessage() const { return lastMessage_; }

  uint32_t nowMs() override { return nowMs_; }
  bool keyHeld(Key key) override;
  JoystickSample readJoystick() override { return joysticks_[0]; }
  JoystickSample readJoystick(int slot) override {
    return slot >= 0 && slot < MaxPads ? joysticks_[slot] : JoystickSample{};
  }
  void present(const uint32_t* pixels) override;
  Event pollEvent() override;
  // Nothing arrives from outside but a signal, so waiting is letting the
  // virtual time pass: the clock moves on by timeoutMs and None comes back.
  Event waitEvent(uint32_t timeoutMs) override;
  void show(const char* text) override;

 private:
  uint32_t nowMs_ = 0;
  bool keys_[KeyCount] = {};
  std::array<JoystickSample, MaxPads> joysticks_{};
  bool quitRequested_ = false;
  std::vector<Event> queued_;
  const uint32_t* presented_ = nullptr;
  int presentCount_ = 0;
  std::string lastMessage_;
  struct sigaction previousInt_ = {};
  struct sigaction previousTerm_ = {};
  struct sigaction previousHangUp_ = {};
};

}  // namespace pelundario::platform
