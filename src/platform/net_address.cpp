/*
 * Splits an address into host and port by its brackets and colons; the validity check bounds
 * length and characters, then reuses that split to inspect the host.
 */
#include "platform/net_address.h"

#include <algorithm>

namespace pelundario::platform {

bool parseHostPort(const std::string& text, uint16_t defaultPort, std::string& hostName, uint16_t& port) {
  std::string name = text;
  std::string portText;
  if (!name.empty() && name.front() == '[') {
    const size_t close = name.find(']');
    if (close == std::string::npos) return false;
    if (close + 1 < name.size()) {
      if (name[close + 1] != ':') return false;
      portText = name.substr(close + 2);
    }
    name = name.substr(1, close - 1);
  } else if (std::count(name.begin(), name.end(), ':') == 1) {
    const size_t colon = name.find(':');
    portText = name.substr(colon + 1);
    name = name.substr(0, colon);
  }
  // Also turns away empty text, which text.back() below relies on.
  if (name.empty()) return false;
  port = defaultPort;
  if (!portText.empty() || text.back() == ':') {
    // Digits only and at most five of them, so stoul cannot throw: "99999" converts, then fails
    // the range check.
    if (portText.empty() || portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const unsigned long value = std::stoul(portText);
    if (value < 1 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
  }
  hostName = name;
  return true;
}

bool validHostAddress(std::string_view text) {
  if (text.empty() || text.size() > MaxHostAddressLength) return false;
  const auto allowed = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == ':' || c == '[' || c == ']';
  };
  if (!std::all_of(text.begin(), text.end(), allowed)) return false;
  std::string host;
  uint16_t port = 0;
  if (!parseHostPort(std::string(text), 1, host, port)) return false;
  // front() needs a non-empty host, which a successful parseHostPort guarantees.
  return host.front() != '-';
}

}  // namespace pelundario::platform
