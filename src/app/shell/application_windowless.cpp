// The shell of a build without SDL (PELUNDARIO_SDL=OFF): there is no window
// to open, so a windowed run says so and ends as a bad command line would;
// --headless runs never get here.
#include <cstdio>

#include "app/shell/application.h"

namespace pelundario {

// No window, so no message box: the caller has printed the error already.
void showStartupError(const std::string&) {}

int Application::run() {
  std::fputs("pelundario: this build has no window (built without SDL); use --headless\n", stderr);
  return 2;
}

}  // namespace pelundario
