// gamecontrollerdb.txt of any bytes, read through a file as the game reads
// it: every line handed to SDL must be one whole mapping of this platform,
// and those lines must read back as themselves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/controller_mappings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelundario;
  const std::string path = fuzz::scratchDir() + "/gamecontrollerdb.txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  // A short write aborts the run, because the checks below compare what the file gives with the
  // input bytes. An empty input skips fwrite and leaves an empty file.
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);

  std::string warning;
  const platform::ControllerMappings read = platform::readControllerMappings(path, "Linux", warning);
  if (warning.find('\n') != std::string::npos) fuzz::broken("one-line warning");
  if (read.refused > 0 && warning.empty()) fuzz::broken("refused lines are told");
  if (size > platform::MaxControllerMappingBytes && !read.lines.empty())
    fuzz::broken("a file past the bound gives nothing");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const platform::ControllerMappings parsed = platform::parseControllerMappings(text, "Linux");
  // Within the bound, reading by path and parsing the same bytes must agree on lines and refusals.
  // A longer file is left out, since reading it gives no lines.
  if (size <= platform::MaxControllerMappingBytes &&
      (parsed.lines != read.lines || parsed.refused != read.refused))
    fuzz::broken("the file reads as its text");

  std::string joined;
  for (const std::string& line : read.lines) {
    // The explicit length 3 keeps the zero byte in the search set. The size test comes first so
    // that front() and back() below have a character to read.
    if (line.size() < 35 || line.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos)
      fuzz::broken("a mapping is one whole line");
    if (line.front() == ' ' || line.front() == '\t' || line.back() == ' ' || line.back() == '\t')
      fuzz::broken("a mapping is trimmed");
    // The lines are joined with CR LF, so the second parse must drop the carriage return as well
    // to give equal lines.
    joined += line + "\r\n";
  }
  const platform::ControllerMappings again = platform::parseControllerMappings(joined, "Linux");
  if (again.lines != read.lines || again.refused != 0)
    fuzz::broken("the mappings handed on read back as themselves");
  return 0;
}
