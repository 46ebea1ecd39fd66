// settings.ini of any bytes: what a file sets must survive a rewrite, and a
// rewritten file must read back without a warning and rewrite to itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pelundario;
  if (size > MaxSettingsFileBytes) return 0;  // the game never reads more
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> warnings;
  const SettingsFile file = SettingsFile::parse(text, warnings);
  for (const std::string& warning : warnings) {
    if (warning.empty() || warning.find('\n') != std::string::npos)
      fuzz::broken("one-line warning");
  }
  const Settings& settings = file.settings();
  if (settings.windowScale < 0 || settings.windowScale > MaxWindowScale ||
      settings.musicVolume < 0 || settings.musicVolume > MaxVolume || settings.effectsVolume < 0 ||
      settings.effectsVolume > MaxVolume)
    fuzz::broken("settings within their ranges");

  const std::string rendered = file.render(settings);
  std::vector<std::string> again;
  const SettingsFile reread = SettingsFile::parse(rendered, again);
  if (!(reread.settings() == settings)) fuzz::broken("a rewrite keeps the settings");
  if (!again.empty()) fuzz::broken("a rewritten file reads without warnings");
  if (reread.render(settings) != rendered) fuzz::broken("a rewrite of a rewrite changes nothing");
  return 0;
}
