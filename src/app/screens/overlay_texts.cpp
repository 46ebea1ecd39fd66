#include "app/screens/overlay_texts.h"

#include <cstdio>

namespace pelundario {

namespace {

constexpr int SmallAdvance = 6;  // px, a small letter and its space
constexpr int SmallHeight = 8;   // px, with the descenders

// The picture's layout (tools/assets/title_screen.cpp draws the English).
constexpr int ScreenCentre = 320;
constexpr int TaglineY = 108;
constexpr int MenuLabelX = 90;  // the cursor's x + 42
constexpr int MenuRowTop[] = {176, 208, 240, 272};
constexpr int MenuLabelDrop = 9;    // px below the row's top
constexpr int MenuNoteDrop = 13;    // px below the row's top
constexpr int MenuNoteRight = 338;  // px: notes end here
constexpr int MenuPanelLeft = 50, MenuPanelRight = 342;
constexpr int EnglishEndlessEnd = 172;  // px: where the picture's ENDLESS ends
constexpr int LevelGap = 8;             // px between the label and the level

constexpr const char* Labels[] = {trNoop("ENDLESS"), trNoop("2 MINUTES"), trNoop("SCORE ATTACK"),
                                  trNoop("RANKING")};
constexpr const char* Notes[] = {trNoop("UNTIL IT OVERFLOWS"), trNoop("BEAT THE CLOCK"),
                                 trNoop("RACE TO 5000"), trNoop("BEST FIVE")};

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
  LetterStyle style = LetterStyle::Label;
  if (centre - lettersWidth(text, style) / 2 < left) style = LetterStyle::Note;
  const int width = lettersWidth(text, style);
  return {std::move(text), style, centre - width / 2, y, left, right};
}

}  // namespace

std::vector<OverlayText> playTexts(const Catalog& catalog) {
  std::vector<OverlayText> texts;
  if (catalog.empty()) return texts;
  const auto tr = [&](const char* text) { return std::string(catalog.tr(text)); };
  texts.push_back(centredIn(tr("NEXT"), 32, 16, 7, 56));
  texts.push_back(centredIn(tr("KINDS"), 620, 81, 600, 638));
  texts.push_back(centredIn(tr("TUMMY"), 32, 282, 2, 62));
  texts.push_back(centredIn(tr("HOW TO PLAY"), HelpCentre, 71, HelpLeft, HelpRight));
  for (int i = 0; i < 4; ++i) {
    texts.push_back({tr(HelpActions[i]), LetterStyle::Label, HelpActionX, HelpActionY[i],
                     HelpActionX, HelpRight});
  }
  const auto note = [&](const char* text, int y) {
    const std::string words = tr(text);
    const int width = lettersWidth(words, LetterStyle::Note);
    texts.push_back({words, LetterStyle::Note, HelpCentre - width / 2, y, HelpLeft, HelpRight});
  };
  note(trNoop("THREE IN A LINE ARE EATEN"), 200);
  note(trNoop("ACROSS, DOWN OR SLANTED"), 234);
  note(trNoop("CHAINS SCORE MORE"), 300);
  note(trNoop("A FULL TUMMY SLOWS DOWN"), 312);
  // The speed frame's word, written downwards beside its scale, a letter
  // every 10 px, within the frame's 64 px.
  const std::string speed = tr("SPEED");
  for (size_t i = 0; i < speed.size(); ++i) {
    texts.push_back({std::string(1, speed[i]), LetterStyle::Note, SpeedWordX,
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
    const int width = lettersWidth(text, LetterStyle::Hint);
    texts.push_back({std::move(text), LetterStyle::Hint, ScreenCentre - width / 2, y, 0, 640});
  };
  if (!english) {
    centred(tr("LINE THEM UP, EAT THEM UP"), TaglineY);
    for (int row = 0; row < 4; ++row) {
      const std::string label = tr(Labels[row]);
      const std::string note = tr(Notes[row]);
      const int labelEnd = MenuLabelX + lettersWidth(label, LetterStyle::Label);
      const int noteX = MenuNoteRight - lettersWidth(note, LetterStyle::Note);
      // Each keeps to its side of the row; the label's side ends where the
      // note's begins, with a letter's room between them.
      texts.push_back({label, LetterStyle::Label, MenuLabelX, MenuRowTop[row] + MenuLabelDrop,
                       MenuLabelX, noteX - SmallAdvance});
      texts.push_back({note, LetterStyle::Note, noteX, MenuRowTop[row] + MenuNoteDrop,
                       labelEnd + SmallAdvance, MenuPanelRight});
    }
  }
  if (startLevel != 1) {
    char level[64];
    std::snprintf(level, sizeof level, catalog.trFormat("LEVEL %d"), startLevel);
    const int labelEnd = english
                             ? EnglishEndlessEnd
                             : MenuLabelX + lettersWidth(catalog.tr(Labels[0]), LetterStyle::Label);
    const int noteX = MenuNoteRight - lettersWidth(tr(Notes[0]), LetterStyle::Note);
    texts.push_back({level, LetterStyle::Note, labelEnd + LevelGap, MenuRowTop[0] + MenuNoteDrop,
                     labelEnd + LevelGap, noteX - SmallAdvance});
  }
  return texts;
}

void drawOverlayTexts(Screen& screen, const std::vector<OverlayText>& texts) {
  for (const OverlayText& t : texts) drawLetters(screen, t.x, t.y, t.text, t.style);
}

}  // namespace pelundario
