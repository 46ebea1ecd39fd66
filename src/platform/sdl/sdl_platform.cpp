#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace pelundario::platform {

namespace {

constexpr const char* WindowTitle = "Pelundario";
constexpr uint32_t IconKey = 0x00FF00;  // pure green, 0x00RRGGBB: transparent

// The SDL keys of each Key, in Key order. Every key is looked up by its meaning
// (SDL_GetScancodeFromKey), so the key labelled Z is Z on any layout; the
// keypad keys also count by their physical place, which SDL reports with and
// without Num Lock (their arrow meaning then sits on the same scancode).
struct KeyBinding {
  SDL_Keycode keycode;
  SDL_Scancode scancode;  // SDL_SCANCODE_UNKNOWN: by meaning only
};
constexpr KeyBinding KeyBindings[] = {
    {SDLK_LEFT, SDL_SCANCODE_UNKNOWN},         // Left
    {SDLK_RIGHT, SDL_SCANCODE_UNKNOWN},        // Right
    {SDLK_UP, SDL_SCANCODE_UNKNOWN},           // Up
    {SDLK_DOWN, SDL_SCANCODE_UNKNOWN},         // Down
    {SDLK_KP_0, SDL_SCANCODE_KP_0},            // Keypad0
    {SDLK_KP_1, SDL_SCANCODE_KP_1},            // Keypad1
    {SDLK_KP_2, SDL_SCANCODE_KP_2},            // Keypad2
    {SDLK_KP_3, SDL_SCANCODE_KP_3},            // Keypad3
    {SDLK_KP_4, SDL_SCANCODE_KP_4},            // Keypad4
    {SDLK_KP_5, SDL_SCANCODE_KP_5},            // Keypad5
    {SDLK_KP_6, SDL_SCANCODE_KP_6},            // Keypad6
    {SDLK_KP_7, SDL_SCANCODE_KP_7},            // Keypad7
    {SDLK_KP_8, SDL_SCANCODE_KP_8},            // Keypad8
    {SDLK_KP_9, SDL_SCANCODE_KP_9},            // Keypad9
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},    // KeypadEnter
    {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS},      // KeypadPlus
    {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS},    // KeypadMinus
    {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},  // KeypadPeriod
    {SDLK_a, SDL_SCANCODE_UNKNOWN},            // A
    {SDLK_b, SDL_SCANCODE_UNKNOWN},            // B
    {SDLK_c, SDL_SCANCODE_UNKNOWN},            // C
    {SDLK_d, SDL_SCANCODE_UNKNOWN},            // D
    {SDLK_e, SDL_SCANCODE_UNKNOWN},            // E
    {SDLK_f, SDL_SCANCODE_UNKNOWN},            // F
    {SDLK_g, SDL_SCANCODE_UNKNOWN},            // G
    {SDLK_h, SDL_SCANCODE_UNKNOWN},            // H
    {SDLK_i, SDL_SCANCODE_UNKNOWN},            // I
    {SDLK_j, SDL_SCANCODE_UNKNOWN},            // J
    {SDLK_k, SDL_SCANCODE_UNKNOWN},            // K
    {SDLK_l, SDL_SCANCODE_UNKNOWN},            // L
    {SDLK_m, SDL_SCANCODE_UNKNOWN},            // M
    {SDLK_n, SDL_SCANCODE_UNKNOWN},            // N
    {SDLK_o, SDL_SCANCODE_UNKNOWN},            // O
    {SDLK_p, SDL_SCANCODE_UNKNOWN},            // P
    {SDLK_q, SDL_SCANCODE_UNKNOWN},            // Q
    {SDLK_r, SDL_SCANCODE_UNKNOWN},            // R
    {SDLK_s, SDL_SCANCODE_UNKNOWN},            // S
    {SDLK_t, SDL_SCANCODE_UNKNOWN},            // T
    {SDLK_u, SDL_SCANCODE_UNKNOWN},            // U
    {SDLK_v, SDL_SCANCODE_UNKNOWN},            // V
    {SDLK_w, SDL_SCANCODE_UNKNOWN},            // W
    {SDLK_x, SDL_SCANCODE_UNKNOWN},            // X
    {SDLK_y, SDL_SCANCODE_UNKNOWN},            // Y
    {SDLK_z, SDL_SCANCODE_UNKNOWN},            // Z
    {SDLK_0, SDL_SCANCODE_UNKNOWN},            // Digit0
    {SDLK_1, SDL_SCANCODE_UNKNOWN},            // Digit1
    {SDLK_2, SDL_SCANCODE_UNKNOWN},            // Digit2
    {SDLK_3, SDL_SCANCODE_UNKNOWN},            // Digit3
    {SDLK_4, SDL_SCANCODE_UNKNOWN},            // Digit4
    {SDLK_5, SDL_SCANCODE_UNKNOWN},            // Digit5
    {SDLK_6, SDL_SCANCODE_UNKNOWN},            // Digit6
    {SDLK_7, SDL_SCANCODE_UNKNOWN},            // Digit7
    {SDLK_8, SDL_SCANCODE_UNKNOWN},            // Digit8
    {SDLK_9, SDL_SCANCODE_UNKNOWN},            // Digit9
    {SDLK_SPACE, SDL_SCANCODE_UNKNOWN},        // Space
    {SDLK_RETURN, SDL_SCANCODE_UNKNOWN},       // Return
    {SDLK_ESCAPE, SDL_SCANCODE_UNKNOWN},       // Escape
    {SDLK_TAB, SDL_SCANCODE_UNKNOWN},          // Tab
    {SDLK_BACKSPACE, SDL_SCANCODE_UNKNOWN},    // Backspace
    {SDLK_INSERT, SDL_SCANCODE_UNKNOWN},       // Insert
    {SDLK_DELETE, SDL_SCANCODE_UNKNOWN},       // Delete
    {SDLK_HOME, SDL_SCANCODE_UNKNOWN},         // Home
    {SDLK_END, SDL_SCANCODE_UNKNOWN},          // End
    {SDLK_PAGEUP, SDL_SCANCODE_UNKNOWN},       // PageUp
    {SDLK_PAGEDOWN, SDL_SCANCODE_UNKNOWN},     // PageDown
    {SDLK_LSHIFT, SDL_SCANCODE_UNKNOWN},       // LeftShift
    {SDLK_RSHIFT, SDL_SCANCODE_UNKNOWN},       // RightShift
    {SDLK_LCTRL, SDL_SCANCODE_UNKNOWN},        // LeftCtrl
    {SDLK_RCTRL, SDL_SCANCODE_UNKNOWN},        // RightCtrl
    {SDLK_LALT, SDL_SCANCODE_UNKNOWN},         // LeftAlt
    {SDLK_RALT, SDL_SCANCODE_UNKNOWN},         // RightAlt
    {SDLK_COMMA, SDL_SCANCODE_UNKNOWN},        // Comma
    {SDLK_PERIOD, SDL_SCANCODE_UNKNOWN},       // Period
    {SDLK_SLASH, SDL_SCANCODE_UNKNOWN},        // Slash
    {SDLK_SEMICOLON, SDL_SCANCODE_UNKNOWN},    // Semicolon
    {SDLK_MINUS, SDL_SCANCODE_UNKNOWN},        // Minus
    {SDLK_EQUALS, SDL_SCANCODE_UNKNOWN},       // Equals
    {SDLK_F1, SDL_SCANCODE_UNKNOWN},           // F1
};
static_assert(std::size(KeyBindings) == KeyCount);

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
  if (joystickReady_) openFirstJoystick();
}

SdlPlatform::~SdlPlatform() {
  closeJoystick();
  destroyWindow();
  SDL_Quit();
}

bool SdlPlatform::createWindow(const std::string& iconFile) {
  if (window_ != nullptr) return true;
  // The game then ends quietly with 0; one line tells a terminal user why.
  if (!videoReady_ || invisibleVideoDriver()) {
    std::fprintf(stderr, "pelundario: no display to open the window on\n");
    return false;
  }
  // Without SDL_WINDOW_RESIZABLE the window manager is told min = max size,
  // which also takes away the maximise box.
  window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             ScreenWidth, ScreenHeight, SDL_WINDOW_SHOWN);
  if (window_ == nullptr) {
    std::fprintf(stderr, "pelundario: cannot open the window: %s\n", SDL_GetError());
    return false;
  }
  setIconFromFile(iconFile);
  presenter_.invalidate();
  return true;
}

void SdlPlatform::destroyWindow() {
  if (window_ == nullptr) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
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
  const KeyBinding& binding = KeyBindings[index];
  return held(binding.scancode) || held(SDL_GetScancodeFromKey(binding.keycode));
}

void SdlPlatform::addControllerMappings(const std::string& file) {
  if (!joystickReady_ || SDL_GameControllerAddMappingsFromFile(file.c_str()) <= 0) return;
  // The stick in use may have just become a known controller.
  closeJoystick();
  openFirstJoystick();
}

JoystickSample SdlPlatform::readJoystick() {
  JoystickSample sample;
  if (!joystickReady_) return sample;
  SDL_JoystickUpdate();  // also finds sticks plugged in or pulled out
  if (joystick_ != nullptr && !SDL_JoystickGetAttached(joystick_)) {
    closeJoystick();
    padRemoved_ = true;
  }
  openFirstJoystick();
  if (joystick_ == nullptr) return sample;
  if (controller_ != nullptr) {
    sample.x = axisScale(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX));
    sample.y = axisScale(SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    for (const PadButton& b : PadButtons) {
      if (SDL_GameControllerGetButton(controller_, b.button) != 0) sample.buttons |= b.bits;
    }
    for (const PadDirection& d : PadDirections) {
      if (SDL_GameControllerGetButton(controller_, d.button) != 0) sample.padMask |= d.bit;
    }
    sample.back = SDL_GameControllerGetButton(controller_, SDL_CONTROLLER_BUTTON_BACK) != 0;
  } else {
    sample.x = axisScale(SDL_JoystickGetAxis(joystick_, 0));
    sample.y = axisScale(SDL_JoystickGetAxis(joystick_, 1));
    const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
    for (int i = 0; i < buttons; ++i) {
      if (SDL_JoystickGetButton(joystick_, i) != 0) sample.buttons |= 1u << i;
    }
  }
  sample.ok = true;
  return sample;
}

std::string SdlPlatform::padName() {
  const char* name = nullptr;
  if (controller_ != nullptr) {
    name = SDL_GameControllerName(controller_);
  } else if (joystick_ != nullptr) {
    name = SDL_JoystickName(joystick_);
  }
  return name != nullptr ? name : "";
}

void SdlPlatform::openFirstJoystick() {
  if (joystick_ != nullptr || SDL_NumJoysticks() < 1) return;
  // A device without a mapping is read as the plain stick it always was.
  if (SDL_IsGameController(0)) {
    controller_ = SDL_GameControllerOpen(0);
    joystick_ = controller_ != nullptr ? SDL_GameControllerGetJoystick(controller_) : nullptr;
  }
  if (joystick_ == nullptr) joystick_ = SDL_JoystickOpen(0);
  joystickId_ = joystick_ != nullptr ? SDL_JoystickInstanceID(joystick_) : -1;
}

void SdlPlatform::closeJoystick() {
  if (controller_ != nullptr) {
    SDL_GameControllerClose(controller_);  // also closes its joystick
  } else if (joystick_ != nullptr) {
    SDL_JoystickClose(joystick_);
  }
  controller_ = nullptr;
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
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          presenter_.invalidate();
          return Event::Repaint;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          return Event::Left;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          return Event::Entered;
        default:
          return Event::Other;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      presenter_.invalidate();
      return Event::Repaint;
    case SDL_KEYDOWN:
      return event.key.repeat == 0 ? Event::Press : Event::Other;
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
        padRemoved_ = true;
      }
      return takePadRemoved();
    default:
      return Event::Other;
  }
}

Event SdlPlatform::takePadRemoved() {
  if (!padRemoved_) return Event::Other;
  padRemoved_ = false;
  return Event::PadRemoved;
}

Event SdlPlatform::pollEvent() {
  if (!videoReady_) return Event::None;
  // A removal the sample noticed first is told before anything else.
  if (padRemoved_) return takePadRemoved();
  SDL_Event event;
  if (SDL_PollEvent(&event) == 0) return Event::None;
  return translate(event);
}

Event SdlPlatform::waitEvent(uint32_t timeoutMs) {
  if (!videoReady_) return Event::None;
  if (padRemoved_) return takePadRemoved();
  SDL_Event event;
  const int timeout = static_cast<int>(std::min<uint32_t>(timeoutMs, INT32_MAX));
  if (SDL_WaitEventTimeout(&event, timeout) == 0) return Event::None;
  return translate(event);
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
