#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <poll.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>

namespace pelundario::platform {

namespace {

constexpr const char* WindowTitle = "Pelundario";
constexpr uint32_t IconKey = 0x00FF00;  // pure green, 0x00RRGGBB: transparent

// The SDL keys of each Key. Every key is looked up by its meaning
// (SDL_GetScancodeFromKey), so the key labelled Z is Z on any layout; the
// keypad keys also count by their physical place, which SDL reports with and
// without Num Lock (their arrow meaning then sits on the same scancode).
struct KeyBinding {
  SDL_Keycode keycode;
  SDL_Scancode scancode;  // SDL_SCANCODE_UNKNOWN: by meaning only
};
constexpr KeyBinding KeyBindings[KeyCount] = {
    {SDLK_LEFT, SDL_SCANCODE_UNKNOWN},    // Left
    {SDLK_RIGHT, SDL_SCANCODE_UNKNOWN},   // Right
    {SDLK_UP, SDL_SCANCODE_UNKNOWN},      // Up
    {SDLK_DOWN, SDL_SCANCODE_UNKNOWN},    // Down
    {SDLK_KP_2, SDL_SCANCODE_KP_2},       // Keypad2
    {SDLK_KP_4, SDL_SCANCODE_KP_4},       // Keypad4
    {SDLK_KP_6, SDL_SCANCODE_KP_6},       // Keypad6
    {SDLK_KP_8, SDL_SCANCODE_KP_8},       // Keypad8
    {SDLK_z, SDL_SCANCODE_UNKNOWN},       // Z
    {SDLK_SPACE, SDL_SCANCODE_UNKNOWN},   // Space
    {SDLK_x, SDL_SCANCODE_UNKNOWN},       // X
    {SDLK_RETURN, SDL_SCANCODE_UNKNOWN},  // Return
    {SDLK_ESCAPE, SDL_SCANCODE_UNKNOWN},  // Escape
};

// Pictures are decoded through buffers of up to a megabyte that live for a
// moment. glibc raises its mmap threshold past every large block freed, so
// the next such buffer would come from the heap and stay resident after its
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

// The file descriptor of the window's X server connection, or -1 when the
// window is not on X11. Defined at the end of the file: the X11 headers it
// needs define macros (None, Status ...) that clash with our names.
int x11ConnectionOf(SDL_Window* window);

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
  joystickReady_ = videoReady_ && SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  if (joystickReady_) openFirstJoystick();
}

SdlPlatform::~SdlPlatform() {
  closeJoystick();
  destroyWindow();
  SDL_Quit();
}

bool SdlPlatform::createWindow(const std::string& iconFile, int scale, bool fullscreen) {
  if (window_ != nullptr) return true;
  // The game then ends quietly with 0; one line tells a terminal user why.
  if (!videoReady_ || invisibleVideoDriver()) {
    std::fprintf(stderr, "pelundario: no display to open the window on\n");
    return false;
  }
  windowScale_ = windowScaleFor(scale, usableDesktop());
  // Fullscreen from the start still remembers the windowed size to go back to.
  const uint32_t flags =
      SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             ScreenWidth * windowScale_, ScreenHeight * windowScale_, flags);
  if (window_ == nullptr) {
    std::fprintf(stderr, "pelundario: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, ScreenWidth, ScreenHeight);
  if (fullscreen) SDL_ShowCursor(SDL_DISABLE);
  setIconFromFile(iconFile);
  presenter_.invalidate();
  displayFd_ = x11ConnectionOf(window_);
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
  if (fullscreen()) setFullscreen(false);
  windowScale_ = windowScaleFor(scale, usableDesktop());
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
}

void SdlPlatform::setIconFromFile(const std::string& iconFile) {
  SDL_Surface* loaded = SDL_LoadBMP(iconFile.c_str());
  if (loaded == nullptr) return;
  SDL_Surface* icon = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (icon == nullptr) return;
  // The key colour becomes alpha here rather than trusting every window
  // system's handling of a colour-keyed icon.
  for (int y = 0; y < icon->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
    for (int x = 0; x < icon->w; ++x) {
      const uint32_t rgb = row[x] & 0x00FFFFFF;
      row[x] = rgb == IconKey ? 0 : rgb | 0xFF000000u;
    }
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

uint32_t SdlPlatform::nowMs() {
  return SDL_GetTicks();
}

bool SdlPlatform::keyHeld(Key key) {
  const int index = static_cast<int>(key);
  if (index < 0 || index >= KeyCount) return false;
  int count = 0;
  const uint8_t* state = SDL_GetKeyboardState(&count);
  const auto held = [&](SDL_Scancode code) {
    return code > SDL_SCANCODE_UNKNOWN && code < count && state[code] != 0;
  };
  // Alt+Enter belongs to the fullscreen toggle, so it turns no pair.
  if (key == Key::Return && (SDL_GetModState() & KMOD_ALT) != 0) return false;
  const KeyBinding& binding = KeyBindings[index];
  return held(binding.scancode) || held(SDL_GetScancodeFromKey(binding.keycode));
}

JoystickSample SdlPlatform::readJoystick() {
  JoystickSample sample;
  if (!joystickReady_) return sample;
  SDL_JoystickUpdate();  // also finds sticks plugged in or pulled out
  if (joystick_ != nullptr && !SDL_JoystickGetAttached(joystick_)) closeJoystick();
  openFirstJoystick();
  if (joystick_ == nullptr) return sample;
  sample.x = static_cast<uint32_t>(SDL_JoystickGetAxis(joystick_, 0) + 32768);
  sample.y = static_cast<uint32_t>(SDL_JoystickGetAxis(joystick_, 1) + 32768);
  const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
  for (int i = 0; i < buttons; ++i) {
    if (SDL_JoystickGetButton(joystick_, i) != 0) sample.buttons |= 1u << i;
  }
  sample.ok = true;
  return sample;
}

void SdlPlatform::openFirstJoystick() {
  if (joystick_ != nullptr || SDL_NumJoysticks() < 1) return;
  joystick_ = SDL_JoystickOpen(0);
  joystickId_ = joystick_ != nullptr ? SDL_JoystickInstanceID(joystick_) : -1;
}

void SdlPlatform::closeJoystick() {
  if (joystick_ == nullptr) return;
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  joystickId_ = -1;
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
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          return Event::Left;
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
        default:
          return Event::Other;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      presenter_.invalidate();
      return Event::Repaint;
    case SDL_JOYBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      return Event::Press;
    case SDL_JOYDEVICEADDED:
      if (joystickReady_) openFirstJoystick();
      return Event::Other;
    case SDL_JOYDEVICEREMOVED:
      if (joystick_ != nullptr && event.jdevice.which == joystickId_) {
        closeJoystick();
        openFirstJoystick();  // another stick still plugged in becomes the first
      }
      return Event::Other;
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
  if ((key.sym == SDLK_F11 || altEnter) && event.key.repeat == 0) {
    setFullscreen(!fullscreen());
    return Event::Repaint;
  }
  return event.key.repeat == 0 ? Event::Press : Event::Other;
}

Event SdlPlatform::pollEvent() {
  if (!videoReady_) return Event::None;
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
  if (!videoReady_) return Event::None;
  const int timeout = static_cast<int>(std::min<uint32_t>(timeoutMs, INT32_MAX));
  if (displayFd_ < 0) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout) == 0) return Event::None;
    return translate(event);
  }
  // SDL's own wait asks the X server several times around its sleep. Here
  // the thread sleeps on the connection and pumps once when it wakes, by an
  // event or because the frame is due. An event that Xlib has already read
  // off the connection does not wake the sleep; it waits for that pump, at
  // most one frame.
  const Event queued = pollEvent();
  if (queued != Event::None) return queued;
  pollfd connection{displayFd_, POLLIN, 0};
  ::poll(&connection, 1, timeout);
  SDL_PumpEvents();
  return pollEvent();
}

bool showErrorBox(const char* text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, WindowTitle, text, nullptr) == 0;
}

void SdlPlatform::show(const char* text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, nullptr) != 0) {
    std::fprintf(stderr, "%s\n", text);
  }
}

}  // namespace pelundario::platform

#include <SDL_syswm.h>

namespace pelundario::platform {
namespace {

int x11ConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  (void)window;
  return -1;
}

}  // namespace
}  // namespace pelundario::platform
