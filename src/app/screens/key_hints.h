// The key hints of the pictures, made from the keys in use: the title's
// bottom line, the options screen's, and the keys column of the play
// screen's how-to-play panel. With the default keys each text is exactly
// what the picture has painted, so nothing is drawn over it; after a
// rebinding the hint is drawn over the picture in the same letters.
#pragma once

#include "app/catalog.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "gfx/letters.h"
#include "gfx/screen.h"

namespace pelundario {

// An action's keys as hints show them: "Z / SPACE", or the first alone.
std::string actionKeys(const KeyBindings& keys, Action action, bool both = true);
// The menus' up and down keys: "↑↓" for the arrows, else "W/S".
std::string upDownKeys(const KeyBindings& keys);
// The Left and Right keys: "←→" for the arrows, else "A/D".
std::string leftRightKeys(const KeyBindings& keys);

// The items of the title's bottom line, each keys and what they do, left
// to right. A new item (another screen to open) is one more entry.
std::vector<std::string> titleHintItems(const KeyBindings& keys);
// The same in the catalog's language (the keys as their caps name them).
std::vector<std::string> titleHintItems(const KeyBindings& keys, const Catalog& catalog);
// A bottom line's text: the items spaced as the title paints them, closer
// when that would not fit the screen.
std::string hintLine(const std::vector<std::string>& items);
// The title's bottom line exactly as the picture paints it.
std::string paintedTitleHint();

// Redraws the bottom strip (the title's look) with text centred in it.
TextBox drawHintLine(Screen& screen, const std::string& text);

// The keys column of the play screen's how-to-play panel, row by row:
// move, drop, turn, pause.
constexpr int HelpKeyRows = 4;
using HelpKeys = std::array<std::string, HelpKeyRows>;
HelpKeys helpPanelKeys(const KeyBindings& keys);
// The keys column exactly as the picture paints it.
HelpKeys paintedHelpKeys();
// helpPanelKeys with each row that the picture shows already left empty.
HelpKeys changedHelpKeys(const KeyBindings& keys);
// One row's keys over the panel, in its painted letters.
void drawHelpKey(Screen& screen, int row, std::string_view keys);

// The title's bottom line for these keys; empty when the picture's own is right.
std::string changedTitleHint(const KeyBindings& keys);

// The hints for the keys in use, made again only when the keys change: the
// title and the play screen draw every frame, and a frame allocates nothing.
class KeyHints {
 public:
  void update(const KeyBindings& keys);
  // Over a title picture that is the English one.
  void drawOnTitle(Screen& screen) const;
  // Over the play background.
  void drawOnPlay(Screen& screen) const;

 private:
  KeyBindings keys_ = defaultKeyBindings();
  std::string title_;  // empty: the picture's own
  HelpKeys help_;      // empty rows: the picture's own
};

}  // namespace pelundario
