// The game decodes its pictures itself, so that the core needs no SDL; the
// pictures must come out exactly as SDL's own loader gave them when the game
// used it: every file under data/img, and every form of the sample table.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bmp_samples.h"
#include "platform/platform.h"

namespace pelundario::platform {
namespace {

// SDL's loader, converted to 0x00RRGGBB as a plain copy (alpha dropped).
bool loadWithSdl(const std::string& path, Image& out) {
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (loaded == nullptr) return false;
  Image image;
  image.width = loaded->w;
  image.height = loaded->h;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(
      image.pixels.data(), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGB888);
  const bool ok = target != nullptr && SDL_SetSurfaceBlendMode(loaded, SDL_BLENDMODE_NONE) == 0 &&
                  SDL_BlitSurface(loaded, nullptr, target, nullptr) == 0;
  SDL_FreeSurface(target);
  SDL_FreeSurface(loaded);
  for (uint32_t& pixel : image.pixels) pixel &= 0x00FFFFFF;
  out = std::move(image);
  return ok;
}

void expectSameAsSdl(const std::string& path) {
  Image ours;
  Image sdl;
  ASSERT_TRUE(loadWithSdl(path, sdl)) << SDL_GetError();
  ASSERT_TRUE(decodeBmp(path, ours));
  ASSERT_EQ(ours.width, sdl.width);
  ASSERT_EQ(ours.height, sdl.height);
  size_t differing = 0;
  size_t first = 0;
  for (size_t i = 0; i < ours.pixels.size(); ++i) {
    if (ours.pixels[i] != sdl.pixels[i] && differing++ == 0) first = i;
  }
  EXPECT_EQ(differing, 0u) << "pixels differ from SDL's, the first at " << first << ": " << std::hex
                           << ours.pixels[first] << " for SDL's " << sdl.pixels[first];
}

TEST(SdlBmpLoader, EveryGamePictureDecodesAsSdlLoadsIt) {
  int pictures = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PELUNDARIO_SOURCE_DIR) + "/data/img")) {
    if (entry.path().extension() != ".bmp") continue;
    SCOPED_TRACE(entry.path().filename().string());
    expectSameAsSdl(entry.path().string());
    ++pictures;
  }
  EXPECT_GE(pictures, 6) << "the six pictures of the game, at least";
}

TEST(SdlBmpLoader, EverySampleFormDecodesAsSdlLoadsIt) {
  const std::string path = (std::filesystem::path(::testing::TempDir()) /
                            ("pelundario-sdl-bmp-" + std::to_string(getpid()) + ".bmp"))
                               .string();
  for (const testing::BmpSample& sample : testing::bmpSamples()) {
    SCOPED_TRACE(sample.name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(sample.bytes.data()),
               static_cast<std::streamsize>(sample.bytes.size()));
    expectSameAsSdl(path);
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pelundario::platform
