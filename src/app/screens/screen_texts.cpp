#include "app/screens/screen_texts.h"

#include <cstdio>

#include "gfx/font_text.h"

namespace pelundario {

namespace {

constexpr int ScreenRight = 640;  // px
constexpr int ScreenCentreX = ScreenRight / 2;

// A names page, back-buffer pixels: the mode's name as its heading, then
// place, name, result, start level and date in columns wide enough for the
// longest of each (ten letters, ten digits, a level under a three-letter
// head, a date).
constexpr int HeadingY = 48;
constexpr int LabelsY = 96;
constexpr int FirstRowY = 144;
constexpr int RowStep = 32;
constexpr int PlaceX = 48;
constexpr int NameX = 80;
constexpr int ResultX = 256;
constexpr int LevelX = 424;
constexpr int DateX = 480;
constexpr int HintY = 320;

constexpr const char* ModeNames[] = {trNoop("ENDLESS"), trNoop("2 MINUTES"),
                                     trNoop("SCORE ATTACK")};

// Below the end banner at (192, 128), centred over the well, clear of the
// panel beside it.
constexpr int WellLeft = 68, WellRight = 324;  // px
constexpr int NewRecordY = 160;

ScreenText centred(std::string text, int y) {
  const int width = static_cast<int>(text.size()) * FontCellSize;
  return {std::move(text), ScreenCentreX - width / 2, y, 0, ScreenRight};
}

// Each column runs to the next one, less half a letter's gap.
ScreenText inColumn(std::string text, int x, int nextX, int y) {
  return {std::move(text), x, y, x, nextX - FontCellSize / 2};
}

}  // namespace

void drawScreenTexts(Screen& screen, const std::vector<ScreenText>& texts) {
  for (const ScreenText& t : texts) {
    if (!t.text.empty()) screen.drawText(FontSlot, t.x, t.y, t.text.c_str());
  }
}

std::vector<ScreenText> namesPageTexts(const Catalog& catalog, const RankingTable& ranking,
                                       GameMode mode) {
  std::vector<ScreenText> texts;
  texts.push_back(centred(catalog.tr(ModeNames[static_cast<int>(mode)]), HeadingY));
  texts.push_back(inColumn(catalog.tr("NAME"), NameX, ResultX, LabelsY));
  texts.push_back(inColumn(mode == GameMode::ScoreAttack ? catalog.tr("TIME") : catalog.tr("SCORE"),
                           ResultX, LevelX, LabelsY));
  texts.push_back(inColumn(catalog.tr("LV"), LevelX, DateX, LabelsY));
  texts.push_back(inColumn(catalog.tr("DATE"), DateX, ScreenRight + FontCellSize, LabelsY));
  for (int place = 0; place < RankingListSize; ++place) {
    const int y = FirstRowY + place * RowStep;
    texts.push_back(inColumn(std::to_string(place + 1), PlaceX, NameX, y));
    texts.push_back(inColumn(std::to_string(ranking.entries(mode)[place]), ResultX, LevelX, y));
    const std::optional<ResultNote>& note = ranking.note(mode, place);
    if (!note) continue;
    texts.push_back(inColumn(fontText(note->name), NameX, ResultX, y));
    texts.push_back(inColumn(std::to_string(note->startLevel), LevelX, DateX, y));
    texts.push_back(inColumn(note->date, DateX, ScreenRight + FontCellSize, y));
  }
  texts.push_back(centred(catalog.tr("< >  PAGES"), HintY));
  return texts;
}

std::vector<ScreenText> newRecordTexts(const Catalog& catalog, const std::string& name) {
  std::vector<ScreenText> texts;
  const auto centred = [&](std::string text, int y) {
    const int width = static_cast<int>(text.size()) * FontCellSize;
    texts.push_back({std::move(text), (WellLeft + WellRight - width) / 2, y, WellLeft, WellRight});
  };
  centred(catalog.tr("NEW RECORD"), NewRecordY);
  if (!name.empty()) centred(fontText(name), NewRecordY + FontCellSize);
  return texts;
}

}  // namespace pelundario
