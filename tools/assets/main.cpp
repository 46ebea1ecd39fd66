// pelundario-assets ROOT: writes the game's pictures under ROOT/data/img and
// the desktop icon under ROOT/dist, the same bytes on every run.
#include <cstdio>
#include <string>

#include "generator.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelundario-assets ROOT (the source tree to write into)\n");
    return 2;
  }
  std::string error;
  if (!pelundario::assets::writeAssets(argv[1], error)) {
    std::fprintf(stderr, "pelundario-assets: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
