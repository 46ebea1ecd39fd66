// gamecontrollerdb.txt, the player's own gamepad mappings: read with the
// bounds of every outside file and sorted into the lines that SDL is handed
// one at a time, so a FIFO, a device or a huge file there never reaches it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {

// The largest mapping file read: SDL's whole community database is under
// half of it.
constexpr size_t MaxControllerMappingBytes = 1024 * 1024;  // bytes

struct ControllerMappings {
  // "GUID,name,field:value,..." lines for this platform, without line ends.
  std::vector<std::string> lines;
  // Lines that were neither comments, blank, another platform's nor
  // mappings: a GUID of 32 hex digits, a name, then the fields.
  size_t refused = 0;
};

// Sorts mapping text: '#' lines and blank lines are comments, lines end
// with LF or CR LF, and a line naming another platform ("platform:Windows,")
// than platformName is left out, as SDL itself would.
ControllerMappings parseControllerMappings(std::string_view text, std::string_view platformName);

// Reads and sorts the file at path. A missing file gives no mappings
// quietly; anything else that is not a regular file of at most
// MaxControllerMappingBytes gives none and one line in warning.
ControllerMappings readControllerMappings(const std::string& path, std::string_view platformName,
                                          std::string& warning);

}  // namespace pelundario::platform
