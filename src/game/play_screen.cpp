#include "game/play_screen.h"

#include <algorithm>
#include <iterator>

#include "gfx/letters.h"

namespace pelundario {

namespace {

constexpr int PieceTile = 32;    // px, cells of the piece sheet
constexpr int StomachTile = 64;  // px, cells of the stomach sheet

constexpr int StomachX = 0, StomachY = 294;  // px
constexpr int StomachSteps = 5;              // gauge cells 0..4 over one stomachIncrement
constexpr int StomachLastCell = 4;

constexpr int SpeedBarX = 611, SpeedBarBottom = 323, SpeedBarWidth = 19;  // px
constexpr double SpeedBarScale = 2.12;                   // px per unit of fallSpeed
constexpr int SpeedBarColourColumn = 2;                  // pixel (2, 0) of the colour strip
constexpr int SpeedPictureX = 576, SpeedPictureY = 264;  // px
constexpr int SpeedPictureCell = 5;

constexpr int LampX = 604, LampTopY = 98;  // px; lamp 5 on top, lamp 1 at the bottom
constexpr int LampCount = 5;
constexpr int LampUnlitTile = 8, LampLitTile = 9;

}  // namespace

PlayScreen::PlayScreen(Screen& screen, const Match& match, const Playfield& field)
    : screen_(screen), match_(match), field_(field) {}

void PlayScreen::drawPlayfield(int left, int top) {
  for (int row = 1; row < PlayfieldRows; ++row) {
    for (int column = 0; column < PlayfieldColumns; ++column) {
      screen_.drawTile(PieceSlot, left + PieceTile * column, top + PieceTile * row, PieceTile,
                       PieceTile, field_.cellAt(column, row));
    }
  }
}

void PlayScreen::drawNextPair(int left, int top) {
  screen_.drawTile(PieceSlot, left, top + PieceTile, PieceTile, PieceTile,
                   match_.vars().nextPivotKind);
  screen_.drawTile(PieceSlot, left, top, PieceTile, PieceTile, match_.vars().nextSatelliteKind);
}

void PlayScreen::drawStomachGauge() {
  const MatchVariables& v = match_.vars();
  const int cell = std::min(v.stomachFill * StomachSteps / v.stomachIncrement, StomachLastCell);
  screen_.drawTile(StomachSlot, StomachX, StomachY, StomachTile, StomachTile, cell);
}

void PlayScreen::drawSpeedGauge() {
  const int height = static_cast<int>(match_.vars().fallSpeed * SpeedBarScale);
  screen_.drawBar(ColourSlot, SpeedBarX, SpeedBarBottom - height, SpeedBarWidth, height,
                  SpeedBarColourColumn);
  screen_.drawTile(StomachSlot, SpeedPictureX, SpeedPictureY, StomachTile, StomachTile,
                   SpeedPictureCell);
}

void PlayScreen::drawKindLamps() {
  for (int lamp = LampCount; lamp >= 1; --lamp) {
    // Five lamps for up to six kinds: the first kind is always dealt, so each
    // lamp stands for one kind beyond it and kindCount - 1 of them are lit.
    const int tile = match_.vars().kindCount > lamp ? LampLitTile : LampUnlitTile;
    screen_.drawTile(PieceSlot, LampX, LampTopY + PieceTile * (LampCount - lamp), PieceTile,
                     PieceTile, tile);
  }
}

namespace {

// The how-to-play panel's keys column: the keys start at x 368 on these
// rows, and the words they do start at 444.
constexpr int HelpKeyX = 368;                   // px
constexpr int HelpWordX = 444;                  // px
constexpr int HelpKeyY[] = {91, 108, 147, 164};  // px
static_assert(std::size(HelpKeyY) == PlayScreen::HelpKeyRows);

}  // namespace

void PlayScreen::setHelpKeys(const HelpKeys& keys) {
  helpKeys_ = keys;
  anyHelpKey_ = false;
  for (const std::string& k : keys) anyHelpKey_ = anyHelpKey_ || !k.empty();
}

void PlayScreen::drawHelpKeys() {
  if (!anyHelpKey_) return;
  for (int row = 0; row < HelpKeyRows; ++row) {
    if (!helpKeys_[row].empty()) drawHelpKey(row, helpKeys_[row]);
  }
}

void PlayScreen::drawHelpKey(int row, std::string_view keys) {
  const int y = HelpKeyY[row];
  // The column up to the words' outline, one pixel above and below the letters.
  const int width = HelpWordX - 2 - (HelpKeyX - 1);
  fillPanel(screen_, HelpKeyX - 1, y - 1, width, letters::lineHeight(LetterStyle::Key) + 2,
            PanelColour::HelpFill);
  const int room = width - 2;
  if (lettersWidth(keys, LetterStyle::Key) <= room) {
    drawLetters(screen_, HelpKeyX, y, keys, LetterStyle::Key);
  } else {
    // Too long for the large letters: the small ones, centred on the row.
    drawLetters(screen_, HelpKeyX, y + 4, fittedLetters(keys, LetterStyle::Note, room),
                LetterStyle::Note);
  }
}

}  // namespace pelundario
