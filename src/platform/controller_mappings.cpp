/*
 * Turns a text file of gamepad mappings into the lines that apply to one platform. The reader
 * loads the file up to a size limit and hands its bytes to the parser, which cuts them into
 * trimmed lines, counts the malformed ones and drops those meant for other platforms. The reader
 * then makes a single warning out of a failed read or the refused count.
 */
#include "platform/controller_mappings.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/blank_text.h"

namespace pelundario::platform {

namespace {

constexpr size_t GuidDigits = 32;
constexpr std::string_view PlatformField = "platform:";

// The cast matters: a negative char passed to isxdigit is undefined behaviour.
bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// The value of the line's platform field, up to its comma; empty when the
// line names none.
std::string_view platformOf(std::string_view line) {
  const size_t at = line.find(PlatformField);
  if (at == std::string_view::npos) return {};
  std::string_view value = line.substr(at + PlatformField.size());
  return value.substr(0, value.find(','));
}

bool samePlatform(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A GUID of 32 hex digits, a comma, a name that is not empty, a comma; no
// byte that would end the text early or start another line.
bool isMapping(std::string_view line) {
  // The shortest mapping is 35 characters: 32 digits, a comma, a one-letter name and a comma.
  // Checking the size first also keeps line[GuidDigits] inside the view.
  if (line.size() < GuidDigits + 3 || line[GuidDigits] != ',') return false;
  if (!std::all_of(line.begin(), line.begin() + GuidDigits, isHex)) return false;
  const size_t nameEnd = line.find(',', GuidDigits + 1);
  if (nameEnd == std::string_view::npos || nameEnd == GuidDigits + 1) return false;
  // A carriage return at the line's end is already trimmed by the parser, so this catches one in
  // the middle.
  return std::none_of(line.begin(), line.end(), [](char c) { return c == '\0' || c == '\r'; });
}

}  // namespace

ControllerMappings parseControllerMappings(std::string_view text, std::string_view platformName) {
  ControllerMappings out;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    const std::string_view line = trim(text.substr(0, newline));
    // Without a final newline the rest of the text is the last line, and clearing it all ends the
    // loop.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    if (line.empty() || line.front() == '#') continue;
    // Checked before the platform, so a malformed line counts as refused whichever platform it
    // names, while a sound line for another one is passed over silently.
    if (!isMapping(line)) {
      ++out.refused;
      continue;
    }
    const std::string_view platform = platformOf(line);
    if (!platform.empty() && !samePlatform(platform, platformName)) continue;
    out.lines.emplace_back(line);
  }
  return out;
}

ControllerMappings readControllerMappings(const std::string& path, std::string_view platformName,
                                          std::string& warning) {
  warning.clear();
  std::vector<uint8_t> bytes;
  const ReadResult read = readFile(path, bytes, MaxControllerMappingBytes);
  if (read != ReadResult::Ok) {
    // A file that cannot be opened leaves the warning empty, so having no mapping file is not
    // reported.
    if (read != ReadResult::CannotOpen) {
      warning = describeRead(read, path, MaxControllerMappingBytes) + "; no gamepad mappings from it";
    }
    return {};
  }
  ControllerMappings mappings = parseControllerMappings(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), platformName);
  if (mappings.refused > 0) {
    warning = path + ": " + std::to_string(mappings.refused) +
              (mappings.refused == 1 ? " line is" : " lines are") + " not a gamepad mapping; skipped";
  }
  return mappings;
}

}  // namespace pelundario::platform
