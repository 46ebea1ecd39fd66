#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <poll.h>

#include "platform/controller_mappings.h"
#include "platform/sdl/sdl_keys.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <utility>

namespace pelundario::platform {

namespace {

constexpr const char* WindowTitle = "Pelundario";
constexpr uint32_t IconKey = 0x00FF00;  // pure green, 0x00RRGGBB: transparent

// What a mapped controller's buttons give, as the plain stick's buttons the
// game reads (bit n - 1 for button n).
struct PadButton {
  SDL_GameControllerButton button;
  uint32_t bits;
};
constexpr PadButton PadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 1u << 2},      // button 3: choose, turn counter-clockwise
    {SDL_CONTROLLER_BUTTON_B, 1u << 1},      // button 2: turn clockwise
    {SDL_CONTROLLER_BUTTON_START, 1u << 8},  // button 9: pause
};
struct PadDirection {
  SDL_GameControllerButton button;
  int bit;  // 1 left, 2 right, 4 up, 8 down
};
constexpr PadDirection PadDirections[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 2},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 4},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 8},
};

uint32_t axisScale(Sint16 value) {  // -32768..32767 to 0..65535
  return static_cast<uint32_t>(value + 32768);
}

// Pictures of up to a megabyte are let go when their slot is loaded again.
// glibc raises its mmap threshold past every large block freed, so the next
// such picture would come from the heap and stay resident after its
// release; a fixed threshold hands them back to the system each time.
constexpr int LargeBlockBytes = 128 * 1024;  // glibc's own starting value

void keepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
#endif
}

// SDL opens the X input method, whose compose table for a UTF-8 locale takes
// over half a megabyte. The game reads held keys, never typed text, so it
// goes without one unless the user named a compose file of their own.
void skipTheComposeTable() {
  SDL_setenv("XCOMPOSEFILE", "/dev/null", 0);
}

// Without a display SDL falls back to drivers that show nothing. A game that
// nobody can see or close is worse than none, unless one was asked for.
bool invisibleVideoDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  if (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0) return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return asked == nullptr || SDL_strstr(asked, driver) == nullptr;
}

// A signal handler can reach nothing but a static; set while the message
// box is up and a quit signal came.
std::atomic<bool> quitSignalled{false};

extern "C" void onQuitSignal(int) {
  quitSignalled.store(true);
}

constexpr int QuitPollMs = 50;  // ms between the watcher's looks

// A closed terminal or a logout sends SIGHUP, which SDL leaves alone: it
// would end the game on the spot, without the close-time save and with a
// message box left behind. Passed on as SIGTERM, it is a quit like any
// other, whichever handler SIGTERM has at the moment.
extern "C" void onHangUp(int) {
  ::kill(::getpid(), SIGTERM);
}

// Ends the processes that a thread started (SDL's message box child).
void killChildrenOf(pid_t thread) {
  std::ifstream children("/proc/self/task/" + std::to_string(thread) + "/children");
  pid_t child = 0;
  while (children >> child) ::kill(child, SIGKILL);
}

// The file descriptor of the window's X server connection, or -1 when the
// window is not on X11. Defined at the end of the file: the X11 headers it
// needs define macros (None, Status ...) that clash with our names.
int x11ConnectionOf(SDL_Window* window, void*& display);
// Whether Xlib holds events it has already read off the connection.
bool xlibHoldsEvents(void* display);

// A wait that found the X connection quiet pumps no events, except this
// often: for what SDL learns apart from the connection (a quit signal caught
// on another thread, the screensaver's keep-alive).
constexpr uint32_t QuietPumpMs = 250;
constexpr uint32_t HotplugLookMs = 250;  // between looks for a stick while none is open

}  // namespace

SdlPlatform::SdlPlatform() {
  keepLargeBlocksOutOfTheHeap();
  skipTheComposeTable();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // With a stick plugged in and SDL updating it from the event pump, SDL's
  // event wait turns into a 1 ms polling loop, hundreds of wake-ups a second;
  // the stick is read, and hot-plugging noticed, once per sample instead.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  videoReady_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  // A machine whose joystick layer fails still plays from the keyboard.
  // SDL reads the mappings of SDL_GAMECONTROLLERCONFIG here, beside its own
  // database of common controllers.
  joystickReady_ = videoReady_ && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (joystickReady_) openPads();
  // Under nohup a hang-up is meant to change nothing.
  sigaction(SIGHUP, nullptr, &previousHangUp_);
  if (previousHangUp_.sa_handler != SIG_IGN) {
    struct sigaction passOn = {};
    passOn.sa_handler = onHangUp;
    sigemptyset(&passOn.sa_mask);
    sigaction(SIGHUP, &passOn, nullptr);
  }
}

SdlPlatform::~SdlPlatform() {
  closePads();
  destroyWindow();
  SDL_Quit();
  sigaction(SIGHUP, &previousHangUp_, nullptr);
}

bool SdlPlatform::createWindow(const std::string& iconFile, int scale, bool fullscreen) {
  if (window_ != nullptr) return true;
  // The game then ends quietly with 0; one line tells a terminal user why.
  if (!videoReady_ || invisibleVideoDriver()) {
    std::fprintf(stderr, "pelundario: no display to open the window on\n");
    return false;
  }
  windowScale_ = windowScaleFor(scale, usableDesktop());
  // Made hidden and as a window first: SDL tells the window manager no
  // minimum size while a window is fullscreen, so one that opened
  // fullscreen could later be dragged small enough to crop the picture.
  // Fullscreen from the start still remembers the windowed size to go back to.
  window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * windowScale_, ScreenHeight * windowScale_,
                             SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (window_ == nullptr) {
    std::fprintf(stderr, "pelundario: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, ScreenWidth, ScreenHeight);
  if (fullscreen) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(SDL_DISABLE);
  }
  SDL_ShowWindow(window_);
  setIconFromFile(iconFile);
  presenter_.invalidate();
  displayFd_ = x11ConnectionOf(window_, display_);
  return true;
}

Size SdlPlatform::usableDesktop() const {
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  SDL_Rect bounds{};
  if (SDL_GetDisplayUsableBounds(std::max(display, 0), &bounds) != 0) return {};
  return {bounds.w, bounds.h};
}

bool SdlPlatform::setWindowScale(int scale) {
  if (window_ == nullptr || scale < 0) return false;
  windowScale_ = windowScaleFor(scale, usableDesktop());
  // A window manager gives a fullscreen window back at the size it had
  // before, so the new one is asked for again on the way out.
  resizeOnWindowed_ = fullscreen();
  SDL_SetWindowSize(window_, ScreenWidth * windowScale_, ScreenHeight * windowScale_);
  // A window grown in place could hang off the desktop's edge.
  const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  presenter_.invalidate();
  return true;
}

bool SdlPlatform::setFullscreen(bool on) {
  if (window_ == nullptr) return false;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  if (!on && resizeOnWindowed_) {
    resizeOnWindowed_ = false;
    SDL_SetWindowSize(window_, ScreenWidth * windowScale_, ScreenHeight * windowScale_);
  }
  // Nothing to point at in a fullscreen game.
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  presenter_.invalidate();
  return true;
}

bool SdlPlatform::fullscreen() const {
  if (window_ == nullptr) return false;
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
         SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlPlatform::destroyWindow() {
  if (window_ == nullptr) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  displayFd_ = -1;
  display_ = nullptr;
}

void SdlPlatform::setIconFromFile(const std::string& iconFile) {
  // Through the game's own decoder, so a hostile icon file is read with the
  // same bounds as every picture.
  Image picture;
  if (!decodeBmp(iconFile, picture)) return;
  // The key colour becomes alpha here rather than trusting every window
  // system's handling of a colour-keyed icon.
  for (uint32_t& pixel : picture.pixels) {
    const uint32_t rgb = pixel & 0x00FFFFFF;
    pixel = rgb == IconKey ? 0 : rgb | 0xFF000000u;
  }
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                         picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

uint32_t SdlPlatform::nowMs() {
  return SDL_GetTicks();
}

bool SdlPlatform::keyHeld(Key key) {
  // Alt+Enter belongs to the fullscreen toggle, so it turns no pair.
  if (key == Key::Return && (SDL_GetModState() & KMOD_ALT) != 0) return false;
  return keyboard_.keyHeld(key);
}

void SdlPlatform::addControllerMappings(const std::string& file) {
  if (!joystickReady_) return;
  // Read here with the bounds of every outside file: SDL's own reader takes
  // a file whole, and waits on a FIFO before the window exists.
  std::string warning;
  const ControllerMappings mappings = readControllerMappings(file, SDL_GetPlatform(), warning);
  if (!warning.empty()) std::fprintf(stderr, "pelundario: %s\n", warning.c_str());
  int added = 0;
  for (const std::string& line : mappings.lines) {
    if (SDL_GameControllerAddMapping(line.c_str()) >= 0) ++added;
  }
  if (added == 0) return;
  // A stick in use may have just become a known controller.
  closePads();
  openPads();
}

JoystickSample SdlPlatform::readJoystick() {
  if (!joystickReady_) return JoystickSample{};
  // Also finds sticks plugged in or pulled out. With none open only that can
  // change, and looking costs two system calls: then it looks four times a
  // second, not every frame.
  const uint32_t now = SDL_GetTicks();
  const bool anyOpen = firstPad() >= 0;
  if (anyOpen || now - lastHotplugLookMs_ >= HotplugLookMs) {
    lastHotplugLookMs_ = now;
    SDL_JoystickUpdate();
  }
  for (int slot = 0; slot < MaxPads; ++slot) {
    if (pads_[slot].joystick != nullptr && !SDL_JoystickGetAttached(pads_[slot].joystick)) {
      closePad(slot);
      removedPads_ |= 1u << slot;
      padRemoved_ = true;
    }
  }
  openPads();
  return readJoystick(firstPad());
}

JoystickSample SdlPlatform::readJoystick(int slot) {
  JoystickSample sample;
  if (slot < 0 || slot >= MaxPads || pads_[slot].joystick == nullptr) return sample;
  _SDL_GameController* controller = pads_[slot].controller;
  _SDL_Joystick* joystick = pads_[slot].joystick;
  if (controller != nullptr) {
    sample.x = axisScale(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX));
    sample.y = axisScale(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    for (const PadButton& b : PadButtons) {
      if (SDL_GameControllerGetButton(controller, b.button) != 0) sample.buttons |= b.bits;
    }
    for (const PadDirection& d : PadDirections) {
      if (SDL_GameControllerGetButton(controller, d.button) != 0) sample.padMask |= d.bit;
    }
    sample.back = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK) != 0;
    sample.xy = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_X) != 0 ||
                SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_Y) != 0;
  } else {
    sample.x = axisScale(SDL_JoystickGetAxis(joystick, 0));
    sample.y = axisScale(SDL_JoystickGetAxis(joystick, 1));
    const int buttons = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int i = 0; i < buttons; ++i) {
      if (SDL_JoystickGetButton(joystick, i) != 0) sample.buttons |= 1u << i;
    }
  }
  sample.ok = true;
  return sample;
}

int SdlPlatform::firstPad() {
  int first = -1;
  for (int slot = 0; slot < MaxPads; ++slot) {
    if (pads_[slot].joystick == nullptr) continue;
    if (first < 0 || pads_[slot].opened < pads_[first].opened) first = slot;
  }
  return first;
}

std::string SdlPlatform::padName() {
  const int slot = firstPad();
  if (slot < 0) return {};
  const char* name = pads_[slot].controller != nullptr
                         ? SDL_GameControllerName(pads_[slot].controller)
                         : SDL_JoystickName(pads_[slot].joystick);
  return name != nullptr ? name : "";
}

void SdlPlatform::openPads() {
  const int devices = SDL_NumJoysticks();
  for (int index = 0; index < devices; ++index) {
    const int32_t id = SDL_JoystickGetDeviceInstanceID(index);
    const bool open = std::any_of(pads_.begin(), pads_.end(), [id](const OpenPad& p) {
      return p.joystick != nullptr && p.id == id;
    });
    if (open) continue;
    const auto free = std::find_if(pads_.begin(), pads_.end(),
                                   [](const OpenPad& p) { return p.joystick == nullptr; });
    if (free == pads_.end()) return;
    OpenPad pad;
    // A device without a mapping is read as the plain stick it always was.
    if (SDL_IsGameController(index)) {
      pad.controller = SDL_GameControllerOpen(index);
      pad.joystick =
          pad.controller != nullptr ? SDL_GameControllerGetJoystick(pad.controller) : nullptr;
    }
    if (pad.joystick == nullptr) pad.joystick = SDL_JoystickOpen(index);
    if (pad.joystick == nullptr) continue;
    pad.id = SDL_JoystickInstanceID(pad.joystick);
    pad.opened = ++padsOpened_;
    *free = pad;
  }
}

void SdlPlatform::closePad(int slot) {
  OpenPad& pad = pads_[slot];
  if (pad.controller != nullptr) {
    SDL_GameControllerClose(pad.controller);  // also closes its joystick
  } else if (pad.joystick != nullptr) {
    SDL_JoystickClose(pad.joystick);
  }
  pad = OpenPad{};
}

void SdlPlatform::closePads() {
  for (int slot = 0; slot < MaxPads; ++slot) closePad(slot);
}

void SdlPlatform::present(const uint32_t* pixels) {
  if (window_ != nullptr) presenter_.present(window_, pixels);
}

void SdlPlatform::presentRows(const uint32_t* pixels, int firstRow, int rowCount) {
  if (window_ != nullptr) presenter_.present(window_, pixels, firstRow, rowCount);
}

Event SdlPlatform::translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // also the close box, Alt+F4, SIGINT and SIGTERM
      return Event::Quit;
    case SDL_KEYDOWN:
      return translateKey(event);
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Dragged to another size: the scale to remember is what it holds now.
          if (!fullscreen()) {
            windowScale_ = largestScaleWithin({event.window.data1, event.window.data2});
          }
          presenter_.invalidate();
          return Event::Repaint;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_RESIZED:
          presenter_.invalidate();
          return Event::Repaint;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          return Event::Left;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          keyboard_.keymapChanged();  // the layout may have been switched meanwhile
          return Event::Entered;
        default:
          return Event::Other;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      presenter_.invalidate();
      return Event::Repaint;
    case SDL_KEYMAPCHANGED:
      keyboard_.keymapChanged();
      return Event::Other;
    case SDL_JOYBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      return Event::Press;
    case SDL_JOYDEVICEADDED:
      if (joystickReady_) openPads();
      return Event::Other;
    case SDL_JOYDEVICEREMOVED:
      for (int slot = 0; slot < MaxPads; ++slot) {
        if (pads_[slot].joystick != nullptr && event.jdevice.which == pads_[slot].id) {
          closePad(slot);
          removedPads_ |= 1u << slot;
          padRemoved_ = true;
        }
      }
      return takePadRemoved();
    default:
      return Event::Other;
  }
}

Event SdlPlatform::translateKey(const SDL_Event& event) {
  const SDL_Keysym& key = event.key.keysym;
  if (key.sym == SDLK_q && (key.mod & KMOD_CTRL) != 0) return Event::Quit;
  const bool altEnter =
      (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0;
  // Held down, the toggle would flicker between the two at the key repeat rate.
  if ((key.sym == SDLK_F11 || altEnter) && event.key.repeat == 0) return Event::Fullscreen;
  return event.key.repeat == 0 ? Event::Press : Event::Other;
}

Event SdlPlatform::takePadRemoved() {
  if (!padRemoved_) return Event::Other;
  padRemoved_ = false;
  return Event::PadRemoved;
}

Event SdlPlatform::pollEvent() {
  if (quitPending_) return Event::Quit;
  if (!videoReady_) return Event::None;
  // A removal the sample noticed first is told before anything else.
  if (padRemoved_) return takePadRemoved();
  // SDL_PollEvent would pump first: a round of reads on the X connection,
  // most of them finding nothing, for every event taken.
  SDL_Event event;
  if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) {
    return Event::None;
  }
  return translate(event);
}

void SdlPlatform::pumpEvents() {
  if (videoReady_) SDL_PumpEvents();
}

Event SdlPlatform::waitEvent(uint32_t timeoutMs) {
  if (quitPending_) return Event::Quit;
  if (!videoReady_) return Event::None;
  if (padRemoved_) return takePadRemoved();
  if (displayFd_ < 0) {
    SDL_Event event;
    const int timeout = static_cast<int>(std::min<uint32_t>(timeoutMs, INT32_MAX));
    if (SDL_WaitEventTimeout(&event, timeout) == 0) return Event::None;
    return translate(event);
  }
  // SDL's own wait asks the X server several times around its sleep. Here
  // the thread sleeps on the connection and pumps once when it wakes by an
  // event (or a signal). When the frame falls due with the connection quiet
  // and nothing in Xlib's queue, a pump would only find an empty socket four
  // times over; then it runs only every QuietPumpMs. An event that Xlib has
  // already read off the connection does not wake the sleep; the queue check
  // finds it when the frame is due. What ended a sleep until input is taken
  // at once.
  const Event queued = pollEvent();
  if (queued != Event::None) return queued;
  const bool arrived = std::exchange(arrivalUnread_, false) || sleepOnConnection(timeoutMs) ||
                       xlibHoldsEvents(display_);
  if (!arrived && !quietPumpDue()) return Event::None;
  pumpNow();
  return pollEvent();
}

bool SdlPlatform::sleepUntilInput(uint32_t timeoutMs) {
  if (quitPending_ || padRemoved_ || displayFd_ < 0) return true;
  // Xlib's queue does not wake the poll: what it holds is due at once.
  arrivalUnread_ = xlibHoldsEvents(display_) || sleepOnConnection(timeoutMs);
  // With the connection quiet, a pump is only for what SDL hears elsewhere
  // (a signal caught on another thread, a stick plugged in).
  if (!arrivalUnread_ && quietPumpDue()) pumpNow();
  return arrivalUnread_;
}

bool SdlPlatform::sleepOnConnection(uint32_t timeoutMs) {
  pollfd connection{displayFd_, POLLIN, 0};
  return ::poll(&connection, 1, static_cast<int>(std::min<uint32_t>(timeoutMs, INT32_MAX))) != 0;
}

bool SdlPlatform::quietPumpDue() const {
  return SDL_GetTicks() - lastPumpMs_ >= QuietPumpMs;
}

void SdlPlatform::pumpNow() {
  lastPumpMs_ = SDL_GetTicks();
  SDL_PumpEvents();
}

uint32_t SdlPlatform::inputSleepLimitMs() {
  // A stick is read each frame, not heard on the connection.
  if (displayFd_ < 0 || firstPad() >= 0) return 0;
  return QuietPumpMs;
}

bool showErrorBox(const char* text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, WindowTitle, text, nullptr) == 0;
}

void SdlPlatform::show(const char* text) {
  // The box is modal and SDL's own SIGINT / SIGTERM handling only queues an
  // event that nobody reads while it is up, so a logout would wait for a
  // click. While it shows, a signal is caught here instead, and a watcher
  // takes the box down (SDL shows it from a child process) so that the game
  // can end.
  quitSignalled.store(false);
  struct sigaction catchQuit = {};
  catchQuit.sa_handler = onQuitSignal;
  sigemptyset(&catchQuit.sa_mask);
  struct sigaction previousInt = {}, previousTerm = {};
  sigaction(SIGINT, &catchQuit, &previousInt);
  sigaction(SIGTERM, &catchQuit, &previousTerm);

  const pid_t showingThread = static_cast<pid_t>(::syscall(SYS_gettid));
  std::atomic<bool> boxClosed{false};
  std::thread watcher([&] {
    while (!boxClosed.load()) {
      if (quitSignalled.load()) {
        killChildrenOf(showingThread);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(QuitPollMs));
    }
  });
  const bool shown = showErrorBox(text);
  boxClosed.store(true);
  watcher.join();
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
  // A box taken down by a signal was not read either.
  const bool signalled = quitSignalled.load();
  if (signalled) quitPending_ = true;
  if (signalled || !shown) std::fprintf(stderr, "%s\n", text);
}

}  // namespace pelundario::platform

#include <SDL_syswm.h>

namespace pelundario::platform {
namespace {

int x11ConnectionOf(SDL_Window* window, void*& display) {
  display = nullptr;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    display = info.info.x11.display;
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  (void)window;
  return -1;
}

bool xlibHoldsEvents(void* display) {
#if defined(SDL_VIDEO_DRIVER_X11)
  // A macro over Xlib's own queue length: no call, no read.
  return display != nullptr && QLength(static_cast<::Display*>(display)) > 0;
#else
  (void)display;
  return false;
#endif
}

}  // namespace
}  // namespace pelundario::platform
