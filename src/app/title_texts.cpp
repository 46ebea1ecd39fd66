#include "app/title_texts.h"

#include <cstdio>

namespace pelundario {

namespace {

// As the picture sets its letters: six dots to a letter, at twice the size
// for the large ones. The overlay's large cells are the font's 16 x 16
// cells with the glyph 3 px in; the small ones 8 x 8, 32 to a row below.
constexpr int LargeAdvance = 12;      // px
constexpr int LargeGlyphInset = 3;    // px from a cell's left to its glyph
constexpr int LargeGlyphWidth = 10;   // px
constexpr int SmallAdvance = 6;       // px
constexpr int SmallGlyphWidth = 5;    // px
constexpr int SmallCell = 8;          // px
constexpr int SmallFirstCell = 1024;  // the 8 x 8 cell of small letter 0

// The picture's layout (tools/assets/title_screen.cpp draws the English).
constexpr int ScreenCentre = 320;
constexpr int TaglineY = 108;
constexpr int MenuLabelX = 90;  // the cursor's x + 42
constexpr int MenuRowTop[] = {176, 208, 240, 272};
constexpr int MenuLabelDrop = 9;    // px below the row's top
constexpr int MenuNoteDrop = 13;    // px below the row's top
constexpr int MenuNoteRight = 338;  // px: notes end here
constexpr int MenuPanelLeft = 50, MenuPanelRight = 342;
constexpr int HintY = 328;
constexpr int EnglishEndlessEnd = 172;  // px: where the picture's ENDLESS ends
constexpr int LevelGap = 8;             // px between the label and the level

constexpr const char* Labels[] = {trNoop("ENDLESS"), trNoop("2 MINUTES"), trNoop("SCORE ATTACK"),
                                  trNoop("RANKING")};
constexpr const char* Notes[] = {trNoop("UNTIL IT OVERFLOWS"), trNoop("BEAT THE CLOCK"),
                                 trNoop("RACE TO 5000"), trNoop("BEST FIVE")};
// The hint's arrows (codes 1 and 2 of the overlay) go before the translation.
constexpr char HintArrows[] = "\x01\x02 ";

}  // namespace

int letterWidth(const std::string& text, LetterSize size) {
  if (text.empty()) return 0;
  const int n = static_cast<int>(text.size());
  return size == LetterSize::Large ? (n - 1) * LargeAdvance + LargeGlyphWidth
                                   : (n - 1) * SmallAdvance + SmallGlyphWidth;
}

std::vector<TitleText> titleTexts(const Catalog& catalog, int startLevel) {
  std::vector<TitleText> texts;
  const bool english = catalog.empty();
  const auto tr = [&](const char* text) { return std::string(catalog.tr(text)); };
  const auto centred = [&](std::string text, int y) {
    const int width = letterWidth(text, LetterSize::Large);
    texts.push_back({std::move(text), LetterSize::Large, ScreenCentre - width / 2, y, 0, 640});
  };
  if (!english) {
    centred(tr("LINE THEM UP, EAT THEM UP"), TaglineY);
    for (int row = 0; row < 4; ++row) {
      const std::string label = tr(Labels[row]);
      const std::string note = tr(Notes[row]);
      const int labelEnd = MenuLabelX + letterWidth(label, LetterSize::Large);
      const int noteX = MenuNoteRight - letterWidth(note, LetterSize::Small);
      // Each keeps to its side of the row; the label's side ends where the
      // note's begins, with a letter's room between them.
      texts.push_back({label, LetterSize::Large, MenuLabelX, MenuRowTop[row] + MenuLabelDrop,
                       MenuLabelX, noteX - SmallAdvance});
      texts.push_back({note, LetterSize::Small, noteX, MenuRowTop[row] + MenuNoteDrop,
                       labelEnd + SmallAdvance, MenuPanelRight});
    }
    centred(HintArrows + tr("SELECT    Z / SPACE  CHOOSE    F1  OPTIONS"), HintY);
  }
  if (startLevel != 1) {
    char level[64];
    std::snprintf(level, sizeof level, catalog.tr("LEVEL %d"), startLevel);
    const int labelEnd = english
                             ? EnglishEndlessEnd
                             : MenuLabelX + letterWidth(catalog.tr(Labels[0]), LetterSize::Large);
    const int noteX = MenuNoteRight - letterWidth(tr(Notes[0]), LetterSize::Small);
    texts.push_back({level, LetterSize::Small, labelEnd + LevelGap, MenuRowTop[0] + MenuNoteDrop,
                     labelEnd + LevelGap, noteX - SmallAdvance});
  }
  return texts;
}

void drawTitleTexts(Screen& screen, const std::vector<TitleText>& texts) {
  for (const TitleText& t : texts) {
    int x = t.x;
    for (char c : t.text) {
      const int code = static_cast<unsigned char>(c);
      if (t.size == LetterSize::Large) {
        screen.drawTile(LettersSlot, x - LargeGlyphInset, t.y, FontCellSize, FontCellSize, code);
        x += LargeAdvance;
      } else {
        screen.drawTile(LettersSlot, x, t.y, SmallCell, SmallCell, SmallFirstCell + code);
        x += SmallAdvance;
      }
    }
  }
}

}  // namespace pelundario
