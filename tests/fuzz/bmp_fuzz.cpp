// A picture file of any bytes: decoded, then loaded into slots the way the
// game loads its pictures (plain and colour-keyed) and drawn with every
// drawing operation.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "gfx/screen.h"
#include "platform/platform.h"
#include "support/null_display.h"

namespace {

using pelundario::test::NullDisplay;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelundario;
  platform::Image image;
  const bool decoded = platform::decodeBmp(data, size, image);
  if (decoded && (image.width < 1 || image.height < 1 ||
                  image.pixels.size() != static_cast<size_t>(image.width) * image.height))
    fuzz::broken("a decoded picture has its stated size");

  // The game loads pictures by path, so this goes through a file.
  const std::string path = fuzz::scratchDir() + "/picture.bmp";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  NullDisplay display;
  Screen screen(display);
  screen.createSurface();
  const bool plain = screen.loadImage(FontSlot, path, false, 0);
  const bool keyed = screen.loadImage(PieceSlot, path, true, KeyGreen);
  if (plain != decoded || keyed != decoded) fuzz::broken("loading agrees with decoding");
  screen.drawImage(FontSlot, -7, -3);
  screen.drawTile(PieceSlot, 600, 330, 32, 32, 3);
  screen.drawTile(PieceSlot, 10, 10, 0, 5, 1);
  screen.drawBar(PieceSlot, 100, 100, 50, 20, 2);
  screen.drawText(FontSlot, 620, 350, "RANKING 123");
  screen.presentBackBuffer();
  screen.releaseSurface();
  return 0;
}
