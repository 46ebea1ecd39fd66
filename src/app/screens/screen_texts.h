// Texts of our own in the game's font, each with the stretch of its line it
// must keep to, so that no language's words run into their neighbours or
// off the screen: what the names pages and the end screen's record show.
// Drawing and the test that every language fits share these lists.
#pragma once

#include <string>
#include <vector>

#include "app/catalog.h"
#include "core/game_state.h"
#include "gfx/screen.h"
#include "ranking/ranking_table.h"

namespace pelundario {

struct ScreenText {
  std::string text;         // the font's letters
  int x, y;                 // px
  int areaLeft, areaRight;  // px; the text must lie within
  int right() const { return x + static_cast<int>(text.size()) * FontCellSize; }
};

void drawScreenTexts(Screen& screen, const std::vector<ScreenText>& texts);

// A mode's names page: its name, the column heads, each place with name,
// result, start level and date, and the hint that turns the pages.
std::vector<ScreenText> namesPageTexts(const Catalog& catalog, const RankingTable& ranking,
                                       GameMode mode);

// "NEW RECORD" below the end banner, and the name the result is kept
// under, centred over the well (drawn only for a result with a name).
std::vector<ScreenText> newRecordTexts(const Catalog& catalog, const std::string& name);

}  // namespace pelundario
