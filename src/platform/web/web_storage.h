// Files that outlive the page: every file the game replaces through the
// file writer (ranking.dat, the settings) is kept in the browser's
// localStorage as well as in the page's memory file system, and copied back
// into that file system when the next page starts, before the game reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace pelundario::platform {

// localStorage key of a stored file: this prefix and the file's path.
constexpr const char* StoredFilePrefix = "pelundario:file:";

class WebFileWriter final : public FileWriter {
 public:
  // Stores the bytes first: when the browser refuses them (storage full or
  // switched off) nothing changes and the game hears of the failure.
  bool replaceFile(const std::string& path, const uint8_t* data, size_t size) override;
};

// Copies every stored file into the memory file system. Stored text that
// does not decode is skipped, so the game sees no file, as after a fresh start.
void restoreStoredFiles();

}  // namespace pelundario::platform
