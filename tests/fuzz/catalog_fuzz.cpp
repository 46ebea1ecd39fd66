// A compiled message catalog (.mo) or a ranking-names.txt of any bytes: a
// catalog either parses or leaves the catalog as it was, every translation
// is in the font's letters and a format keeps its conversions; the names
// file's lines read back as they are written.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/catalog.h"
#include "fuzz_support.h"
#include "gfx/font_text.h"
#include "ranking/ranking_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelundario;
  if (size > Catalog::MaxFileBytes) return 0;  // the game never reads more
  const std::vector<uint8_t> bytes(data, data + size);
  Catalog catalog;
  if (catalog.parse(bytes)) {
    for (const char* text : {"NEW RECORD", "LEVEL %d", "SCORE:%d", ""}) {
      const char* shown = catalog.tr(text);
      for (const char* c = shown; shown != text && *c != 0; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte != '\n' && !fontHasGlyph(byte)) fuzz::broken("translations in the font's letters");
      }
      const char* format = catalog.trFormat(text);
      if (format != text && std::strcmp(format, shown) != 0) fuzz::broken("a format is its text");
    }
  } else if (!catalog.empty()) {
    fuzz::broken("a refused catalog leaves the catalog as it was");
  }

  if (size > MaxNamesFileBytes) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<NamedResult> lines = parseNamesFile(text);
  for (const NamedResult& line : lines) {
    if (!validPlayerName(line.note.name)) fuzz::broken("only valid names are read");
  }
  if (parseNamesFile(renderNamesFile(lines)) != lines) fuzz::broken("lines read back as written");
  return 0;
}
