#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include <iterator>

namespace pelundario::platform {

namespace {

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
    {SDLK_F2, SDL_SCANCODE_UNKNOWN},           // F2
};
static_assert(std::size(KeyBindings) == KeyCount);

}  // namespace

bool SdlKeyboard::keyHeld(Key key) {
  const int index = static_cast<int>(key);
  if (index < 0 || index >= KeyCount) return false;
  if (!meaningsKnown_) {
    for (int k = 0; k < KeyCount; ++k) meaning_[k] = SDL_GetScancodeFromKey(KeyBindings[k].keycode);
    meaningsKnown_ = true;
  }
  int count = 0;
  const uint8_t* state = SDL_GetKeyboardState(&count);
  const auto held = [&](int code) {
    return code > SDL_SCANCODE_UNKNOWN && code < count && state[code] != 0;
  };
  return held(KeyBindings[index].scancode) || held(meaning_[index]);
}

}  // namespace pelundario::platform
