// Spaces, tabs and the carriage return of a line written on Windows: what
// the game's line-based text files (recordings, controller mappings) let
// stand around their fields.
#pragma once

#include <string_view>

namespace pelundario::platform {

inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

inline std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace pelundario::platform
