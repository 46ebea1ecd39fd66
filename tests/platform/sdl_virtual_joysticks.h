// SDL's virtual joysticks for the SDL tests: the drivers they need, a plain
// stick SDL has no mapping for, a controller it maps, and the clean-up.
#pragma once

#include <SDL.h>

#include <cstdlib>

namespace pelundario::testing {

// The plain stick's size: as many buttons as the game reads of one.
constexpr int VirtualStickAxes = 2;
constexpr int VirtualStickButtons = 12;

// No display, and no HIDAPI driver that could take a real pad for a
// virtual one; call before SDL starts.
inline void useDummyVideoAndNoHidapi() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_JOYSTICK_HIDAPI", "0", 1);
}

// Plugs in a stick without a mapping; its device index, or -1.
inline int attachVirtualStick() {
  return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_ARCADE_STICK, VirtualStickAxes,
                                   VirtualStickButtons, 0);
}

// Plugs in a controller with every button and axis, which SDL maps in their
// standard order, so virtual button i is controller button i; its device
// index, or -1.
inline int attachVirtualController() {
  SDL_VirtualJoystickDesc desc = {};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
  desc.name = "Test Pad";
  return SDL_JoystickAttachVirtualEx(&desc);
}

// Pulls out every virtual joystick still plugged in.
inline void detachVirtualJoysticks() {
  for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
    if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
  }
}

}  // namespace pelundario::testing
