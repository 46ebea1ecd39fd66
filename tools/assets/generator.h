// Every picture the game and its desktop entry need, as the bytes of its
// file, under the path it has in the source tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pelundario::assets {

struct AssetFile {
  std::string path;  // relative to the source tree, e.g. "data/img/parts.bmp"
  std::vector<uint8_t> bytes;
};

std::vector<AssetFile> generateAssets();

// Writes every asset under root, creating folders; false on the first failure.
bool writeAssets(const std::string& root, std::string& error);

}  // namespace pelundario::assets
