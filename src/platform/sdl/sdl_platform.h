// The desktop platform on SDL2: one resizable window that shows the 640 x 360
// picture at a whole scale through its plain window surface (no renderer, no
// OpenGL, no vsync), the keyboard by key meaning, every joystick (each as a
// game controller when SDL knows its mapping), the millisecond tick counter,
// the error message box and the event queue. F11 and Alt+Enter toggle
// fullscreen and Ctrl+Q quits here, below the game.
#pragma once

#include <signal.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/platform.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/sdl_keys.h"

struct SDL_Window;
struct _SDL_Joystick;
struct _SDL_GameController;
union SDL_Event;

namespace pelundario::platform {

class SdlPlatform final : public Clock,
                          public InputDevice,
                          public Display,
                          public EventSource,
                          public MessageBox {
 public:
  // SDL_Init(VIDEO | EVENTS | JOYSTICK) with framebuffer acceleration off, so
  // the window surface is a plain shared-memory image even without a GPU.
  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Opens the window titled "Pelundario" at scale x 640 x 360 (0: the
  // largest that fits 85% of the usable desktop; never more than it holds),
  // resizable down to 640 x 360, fullscreen if asked, with iconFile (a BMP)
  // as its icon when that file exists. False when SDL or the window cannot
  // be set up.
  bool createWindow(const std::string& iconFile, int scale = 0, bool fullscreen = false);
  void destroyWindow();

  uint32_t nowMs() override;
  bool keyHeld(Key key) override;
  JoystickSample readJoystick() override;
  JoystickSample readJoystick(int slot) override;
  int firstPad() override;
  uint32_t takeRemovedPads() override { return std::exchange(removedPads_, 0u); }
  std::string padName() override;
  // Adds the controller mappings of a gamecontrollerdb.txt file (the
  // player's own, beside the settings); a missing file adds nothing. Read
  // like every outside file: a regular file of at most 1 MiB, else one
  // line on stderr and no mappings.
  void addControllerMappings(const std::string& file);
  // Skips the copy when the pixels equal the frame shown, unless the system
  // has asked for a repaint since (pollEvent then returned Repaint).
  void present(const uint32_t* pixels) override;
  // Compares and copies only the band of rows the caller says may differ.
  void presentRows(const uint32_t* pixels, int firstRow, int rowCount) override;
  bool setWindowScale(int scale) override;
  int windowScale() const override { return windowScale_; }
  bool setFullscreen(bool on) override;
  bool fullscreen() const override;
  Event pollEvent() override;
  void pumpEvents() override;
  // Returns the event it took, to be handled like pollEvent's. On X11 it
  // sleeps on the display connection itself and pumps once when it wakes.
  Event waitEvent(uint32_t timeoutMs) override;
  // On the X connection, as waitEvent sleeps, but nothing is read off it
  // and the queue is left alone.
  bool sleepUntilInput(uint32_t timeoutMs) override;
  uint32_t inputSleepLimitMs() override;
  // The modal box; a SIGINT or SIGTERM while it is up closes it, and the
  // next event is then Quit.
  void show(const char* text) override;

 private:
  Event translate(const SDL_Event& event);
  // Sleeps on the X connection; true when an event or a signal woke it.
  bool sleepOnConnection(uint32_t timeoutMs);
  // Whether QuietPumpMs have passed since the last pump in a wait.
  bool quietPumpDue() const;
  void pumpNow();
  // PadRemoved once after a pad went away, else Other.
  Event takePadRemoved();
  // Opens every pad plugged in that is not open yet, into the free slots.
  void openPads();
  void closePad(int slot);
  void closePads();
  void setIconFromFile(const std::string& iconFile);
  // The usable desktop of the display the window is on (before it exists:
  // the first display).
  Size usableDesktop() const;
  // F11, Alt+Enter and Ctrl+Q; Press for any other key going down.
  Event translateKey(const SDL_Event& event);

  bool videoReady_ = false;
  bool joystickReady_ = false;
  SDL_Window* window_ = nullptr;
  struct OpenPad {
    _SDL_Joystick* joystick = nullptr;          // nullptr: the slot is free
    _SDL_GameController* controller = nullptr;  // nullptr: joystick has no mapping
    int32_t id = -1;                            // SDL instance id of joystick
    uint64_t opened = 0;                        // the order pads were opened in
  };
  std::array<OpenPad, MaxPads> pads_{};
  uint64_t padsOpened_ = 0;
  bool padRemoved_ = false;         // not yet told by an event
  uint32_t removedPads_ = 0;        // slots pulled out, not yet taken
  int displayFd_ = -1;              // the X server connection, -1 on other video drivers
  void* display_ = nullptr;         // its Xlib Display
  uint32_t lastHotplugLookMs_ = 0;  // SDL_GetTicks of the last joystick update without a stick
  uint32_t lastPumpMs_ = 0;         // SDL_GetTicks of the last pump in a wait
  bool arrivalUnread_ = false;      // a sleep until input ended by an event or a signal
  FramePresenter presenter_;
  SdlKeyboard keyboard_;
  int windowScale_ = 1;                   // of the window when not fullscreen
  bool resizeOnWindowed_ = false;         // the scale changed while fullscreen
  bool quitPending_ = false;              // a quit signal took the message box down
  struct sigaction previousHangUp_ = {};  // SIGHUP's handler before ours
};

// An error message box of its own, before or without a window. False when
// no display can show it.
bool showErrorBox(const char* text);

}  // namespace pelundario::platform
