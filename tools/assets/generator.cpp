/*
 * Draws the whole picture set in memory and then puts it on disk. Each entry pairs a relative path
 * with finished file bytes: opaque sheets go through the BMP encoder, icons with alpha through the
 * PNG one. The writer asks for the full list before it opens its first file, then works in list
 * order, so files written ahead of a failure stay behind.
 */
#include "generator.h"

#include <filesystem>
#include <fstream>

#include "gfx/bmp_writer.h"
#include "letter_sheet.h"
#include "pieces.h"
#include "play_background.h"
#include "png_writer.h"
#include "stomach.h"
#include "text.h"
#include "title_screen.h"
#include "versus_screen.h"

namespace pelundario::assets {
namespace {

AssetFile bmp(const std::string& name, const Canvas& c) {
  return {"data/img/" + name, encodeBmp24(c.data(), c.width(), c.height())};
}

}  // namespace

std::vector<AssetFile> generateAssets() {
  constexpr int DesktopIconSize = 256;
  std::vector<AssetFile> files;
  files.push_back(bmp("kirobast.bmp", buildFontSheet()));
  files.push_back(bmp("gamebg.bmp", buildPlayBackground()));
  // With false, captions such as NEXT and MOVE are left out, while the logo and the key names stay
  // painted.
  files.push_back(bmp("gamebgbase.bmp", buildPlayBackground(false)));
  files.push_back(bmp("parts.bmp", buildPieceSheet()));
  files.push_back(bmp("stomach.bmp", buildStomachSheet()));
  files.push_back(bmp("stomachbase.bmp", buildStomachSheet(false)));
  files.push_back(bmp("color.bmp", buildColourStrip()));
  files.push_back(bmp("title.bmp", buildTitle()));
  files.push_back(bmp("versusbg.bmp", buildVersusBackground()));
  files.push_back(bmp("versus.bmp", buildVersusSheet()));
  files.push_back(bmp("titlebase.bmp", buildTitle(false)));
  files.push_back(bmp("hints.bmp", buildLetterSheet()));
  files.push_back(bmp("icon.bmp", buildIcon(32)));
  files.push_back(bmp("icon16.bmp", buildIcon(16)));
  // The pixel buffer holds size x size values, so the width and height given to the encoder must
  // be that same size.
  files.push_back({"dist/pelundario.png", encodePngRgba(buildAlphaIcon(DesktopIconSize),
                                                        DesktopIconSize, DesktopIconSize)});
  // The icon theme's smaller sizes, each drawn at its own size rather than
  // scaled down from the large one.
  constexpr int ThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128};  // px
  for (int size : ThemeIconSizes) {
    files.push_back({"dist/icons/pelundario-" + std::to_string(size) + ".png",
                     encodePngRgba(buildAlphaIcon(size), size, size)});
  }
  return files;
}

bool writeAssets(const std::string& root, std::string& error) {
  namespace fs = std::filesystem;
  for (const AssetFile& f : generateAssets()) {
    // f.path has to stay relative, since joining an absolute path would discard root.
    const fs::path path = fs::path(root) / f.path;
    std::error_code ec;
    // Passing ec stops this from throwing; a folder that could not be made shows up below, when
    // the stream fails to open.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()),
              static_cast<std::streamsize>(f.bytes.size()));
    if (!out) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

}  // namespace pelundario::assets
