// Asks the window manager to make an X11 window fullscreen or to take it out
// of fullscreen, as a desktop's own "fullscreen" command does (a
// _NET_WM_STATE client message to the root window), so the test can make the
// request without the game knowing it came from outside.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "x_window_arg.h"

namespace {

constexpr long StateRemove = 0;  // _NET_WM_STATE_REMOVE
constexpr long StateAdd = 1;     // _NET_WM_STATE_ADD
constexpr long SourceApplication = 1;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[2], "on") != 0 && std::strcmp(argv[2], "off") != 0)) {
    std::fprintf(stderr, "usage: %s WINDOW-ID on|off\n", argv[0]);
    return 2;
  }
  Window window = 0;
  int exitCode = 0;
  Display* display = openDisplayForWindow(argv[1], window, exitCode);
  if (display == nullptr) return exitCode;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = std::strcmp(argv[2], "on") == 0 ? StateAdd : StateRemove;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = SourceApplication;
  const Status sent = XSendEvent(display, DefaultRootWindow(display), False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}
