// Starts a program and reports how long it took until its window titled
// "Pelundario" was mapped on the X display, then its process id; it stays
// until the program ends and returns the program's exit status. The timing
// starts just before the fork, so it covers the whole process start.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Title = "Pelundario";
constexpr int WaitLimitMs = 10000;

bool titled(Display* display, Window window) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return false;
  const bool match = std::strcmp(name, Title) == 0;
  XFree(name);
  return match;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[1], argv + 1);
    std::fprintf(stderr, "cannot start %s\n", argv[1]);
    _exit(127);
  }

  bool mapped = false;
  const int fd = ConnectionNumber(display);
  while (!mapped) {
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (waited.count() > WaitLimitMs) break;
    if (XPending(display) == 0) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(fd, &readable);
      timeval tick = {0, 10000};
      select(fd + 1, &readable, nullptr, nullptr, &tick);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && titled(display, event.xmap.window)) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      std::printf("mapped_ms=%.1f pid=%d\n", ms, static_cast<int>(child));
      std::fflush(stdout);
      mapped = true;
    }
  }
  XCloseDisplay(display);
  if (!mapped) {
    std::fprintf(stderr, "no window titled %s was mapped within %d ms\n", Title, WaitLimitMs);
    kill(child, SIGTERM);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!mapped) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
