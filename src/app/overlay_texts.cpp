#include "app/overlay_texts.h"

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

// The play background's layout (tools/assets/play_background.cpp).
constexpr int HelpLeft = 342, HelpRight = 568, HelpCentre = 455;  // inside the panels
constexpr int HelpActionX = 444;
constexpr int SpeedWordX = 584, SpeedWordTop = 271;  // the speed frame at (576, 264), + (8, 7)
constexpr int SpeedFrameBottom = 264 + 64;
constexpr int HelpActionY[] = {91, 108, 147, 164};
constexpr const char* HelpActions[] = {trNoop("MOVE"), trNoop("DROP"), trNoop("TURN"),
                                       trNoop("PAUSE")};

// Centred on centre within [left, right]: in the large letters when they
// fit, else the small ones.
OverlayText centredIn(std::string text, int centre, int y, int left, int right) {
  LetterSize size = LetterSize::Large;
  if (centre - letterWidth(text, size) / 2 < left) size = LetterSize::Small;
  const int width = letterWidth(text, size);
  return {std::move(text), size, centre - width / 2, y, left, right};
}

}  // namespace

int letterWidth(const std::string& text, LetterSize size) {
  if (text.empty()) return 0;
  const int n = static_cast<int>(text.size());
  return size == LetterSize::Large ? (n - 1) * LargeAdvance + LargeGlyphWidth
                                   : (n - 1) * SmallAdvance + SmallGlyphWidth;
}

std::vector<OverlayText> playTexts(const Catalog& catalog) {
  std::vector<OverlayText> texts;
  if (catalog.empty()) return texts;
  const auto tr = [&](const char* text) { return std::string(catalog.tr(text)); };
  texts.push_back(centredIn(tr("NEXT"), 32, 16, 7, 56));
  texts.push_back(centredIn(tr("KINDS"), 620, 81, 600, 638));
  texts.push_back(centredIn(tr("TUMMY"), 32, 282, 2, 62));
  texts.push_back(centredIn(tr("HOW TO PLAY"), HelpCentre, 71, HelpLeft, HelpRight));
  for (int i = 0; i < 4; ++i) {
    texts.push_back({tr(HelpActions[i]), LetterSize::Large, HelpActionX, HelpActionY[i],
                     HelpActionX, HelpRight});
  }
  const auto note = [&](const char* text, int y) {
    const std::string words = tr(text);
    const int width = letterWidth(words, LetterSize::Small);
    texts.push_back({words, LetterSize::Small, HelpCentre - width / 2, y, HelpLeft, HelpRight});
  };
  note(trNoop("THREE IN A LINE ARE EATEN"), 200);
  note(trNoop("ACROSS, DOWN OR SLANTED"), 234);
  note(trNoop("CHAINS SCORE MORE"), 300);
  note(trNoop("A FULL TUMMY SLOWS DOWN"), 312);
  // The speed frame's word, written downwards beside its scale, a letter
  // every 10 px, within the frame's 64 px.
  const std::string speed = tr("SPEED");
  for (size_t i = 0; i < speed.size(); ++i) {
    texts.push_back({std::string(1, speed[i]), LetterSize::Small, SpeedWordX,
                     SpeedWordTop + 10 * static_cast<int>(i), SpeedWordX, SpeedWordX + 8,
                     SpeedFrameBottom});
  }
  return texts;
}

std::vector<OverlayText> titleTexts(const Catalog& catalog, int startLevel) {
  std::vector<OverlayText> texts;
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
    std::snprintf(level, sizeof level, catalog.trFormat("LEVEL %d"), startLevel);
    const int labelEnd = english
                             ? EnglishEndlessEnd
                             : MenuLabelX + letterWidth(catalog.tr(Labels[0]), LetterSize::Large);
    const int noteX = MenuNoteRight - letterWidth(tr(Notes[0]), LetterSize::Small);
    texts.push_back({level, LetterSize::Small, labelEnd + LevelGap, MenuRowTop[0] + MenuNoteDrop,
                     labelEnd + LevelGap, noteX - SmallAdvance});
  }
  return texts;
}

void drawOverlayTexts(Screen& screen, const std::vector<OverlayText>& texts) {
  for (const OverlayText& t : texts) {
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
