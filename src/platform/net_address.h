// Where an online match is joined: "host", "host:port" or "[v6]:port", as
// typed by a player, given on the command line or kept among the recent
// hosts. Plain text work, so every build (the browser's too) checks an
// address alike, with or without a network behind it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pelundario::platform {

// Splits "host", "host:port" or "[v6]:port"; false when the port is not a
// number from 1 to 65535 or the host is empty.
bool parseHostPort(const std::string& text, uint16_t defaultPort, std::string& hostName, uint16_t& port);

// The longest address a player may type or the settings may keep.
constexpr size_t MaxHostAddressLength = 48;  // bytes

// An address the game will look up: parseHostPort takes it, it is at most
// MaxHostAddressLength long, holds only letters, digits, '.', '-', ':',
// '[' and ']', and its host does not start with '-' (so it never reads as
// an option wherever it is passed on).
bool validHostAddress(std::string_view text);

}  // namespace pelundario::platform
