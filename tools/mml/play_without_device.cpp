// pelundario-mml play in a build without SDL: there is no sound device to
// play on, so it fails as a bad command would; render writes the same sound.
#include "subcommand.h"

namespace pelundario::mml {

int runPlay(int, char**) {
  return fail("play needs a sound device, and this build has none (built without SDL); use render");
}

}  // namespace pelundario::mml
