// The key hints of the pictures, made from the keys in use: the title's
// bottom line, the options screen's, and the keys column of the play
// screen's how-to-play panel. With the default keys each text is exactly
// what the picture has painted, so nothing is drawn over it; after a
// rebinding the hint is drawn over the picture in the same letters.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/settings.h"
#include "game/play_screen.h"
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
// A bottom line's text: the items spaced as the title paints them, closer
// when that would not fit the screen.
std::string hintLine(const std::vector<std::string>& items);
// The title's bottom line exactly as the picture paints it.
std::string paintedTitleHint();

// Redraws the bottom strip (the title's look) with text centred in it.
TextBox drawHintLine(Screen& screen, const std::string& text);

// The keys column of the play screen's panel, row by row: move, drop, turn,
// pause.
PlayScreen::HelpKeys helpPanelKeys(const KeyBindings& keys);
// The keys column exactly as the picture paints it.
PlayScreen::HelpKeys paintedHelpKeys();
// helpPanelKeys with each row that the picture shows already left empty.
PlayScreen::HelpKeys changedHelpKeys(const KeyBindings& keys);

// The title's bottom line for these keys; empty when the picture's own is right.
std::string changedTitleHint(const KeyBindings& keys);

}  // namespace pelundario
