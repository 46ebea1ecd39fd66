// Writes what the top of a demo's play screen must show: the play
// background with the demo label drawn by the game's own code, as a 24-bit
// BMP. Run in a folder that holds img/.
// Usage: demo_label OUT.bmp
#include <cstdio>

#include "app/screens/demo_game.h"
#include "gfx/bmp_writer.h"
#include "gfx/screen.h"
#include "platform/headless/headless_platform.h"

int main(int argc, char** argv) {
  using namespace pelundario;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.bmp\n", argv[0]);
    return 2;
  }
  platform::HeadlessPlatform display;
  Screen screen(display);
  if (!screen.createSurface() || !screen.loadImage(FontSlot, "img\\kirobast.bmp", false, 0) ||
      !screen.loadImage(BackgroundSlot, "img\\gamebg.bmp", false, 0)) {
    std::fprintf(stderr, "demo_label: cannot load img/kirobast.bmp and img/gamebg.bmp\n");
    return 1;
  }
  screen.drawImage(BackgroundSlot, 0, 0);
  const Catalog english;
  drawDemoLabel(screen, english);
  return writeBmp24(argv[1], screen.backBuffer(), platform::ScreenWidth, platform::ScreenHeight)
             ? 0
             : 1;
}
