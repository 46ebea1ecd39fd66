// The start the small X helpers of the end-to-end tests share: a window id
// from the command line, then the display named by DISPLAY.
#pragma once

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

// Parses text as a window id and opens the display. On failure prints one
// line and returns nullptr, with exitCode 2 for a bad id or 1 for no display.
inline Display* openDisplayForWindow(const char* text, Window& window, int& exitCode) {
  char* end = nullptr;
  window = std::strtoul(text, &end, 0);
  if (end == text || *end != '\0') {
    std::fprintf(stderr, "not a window id: %s\n", text);
    exitCode = 2;
    return nullptr;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    exitCode = 1;
  }
  return display;
}
