#include "app/screens/key_hints.h"

#include <iterator>

#include "app/screens/option_rows.h"

namespace pelundario {

namespace {

// The how-to-play panel's keys column: the keys start at x 368 on these
// rows, and the words they do start at 444.
constexpr int HelpKeyX = 368;                    // px
constexpr int HelpWordX = 444;                   // px
constexpr int HelpKeyY[] = {91, 108, 147, 164};  // px
static_assert(std::size(HelpKeyY) == HelpKeyRows);

constexpr int StripTop = 323;    // px: inside the strip's lines at 322 and 347
constexpr int StripHeight = 24;  // px
constexpr int StripTextY = 328;  // px
constexpr int StripMargin = 8;   // px each side
constexpr const char* ItemGaps[] = {"    ", "  ", " "};

KeyCode firstKey(const KeyBindings& keys, Action action) {
  return keys[static_cast<int>(action)][0];
}

bool isGlyph(const std::string& cap) {
  return cap.size() == 1 && cap[0] >= ArrowUpGlyph && cap[0] <= ArrowRightGlyph;
}

std::string pairOf(const KeyBindings& keys, Action a, Action b) {
  const std::string first = keyCapName(firstKey(keys, a));
  const std::string second = keyCapName(firstKey(keys, b));
  return isGlyph(first) && isGlyph(second) ? first + second : first + "/" + second;
}

}  // namespace

std::string actionKeys(const KeyBindings& keys, Action action, bool both) {
  const auto& slots = keys[static_cast<int>(action)];
  std::string text = keyCapName(slots[0]);
  if (both && slots[1] != NoKey) text += " / " + keyCapName(slots[1]);
  return text;
}

std::string upDownKeys(const KeyBindings& keys) {
  return pairOf(keys, Action::Up, Action::Down);
}

std::string leftRightKeys(const KeyBindings& keys) {
  return pairOf(keys, Action::Left, Action::Right);
}

// The choose key alone: with F2 beside F1 the line has no room for both of
// its keys at the title's spacing.
std::vector<std::string> titleHintItems(const KeyBindings& keys) {
  return {
      upDownKeys(keys) + " SELECT",
      actionKeys(keys, Action::TurnCounterClockwise, false) + "  CHOOSE",
      "F1  OPTIONS",
      "F2  VERSUS",
  };
}

std::vector<std::string> titleHintItems(const KeyBindings& keys, const Catalog& catalog) {
  return {
      upDownKeys(keys) + " " + catalog.tr("SELECT"),
      actionKeys(keys, Action::TurnCounterClockwise, false) + "  " + catalog.tr("CHOOSE"),
      std::string("F1  ") + catalog.tr("OPTIONS"),
      std::string("F2  ") + catalog.tr("VERSUS"),
  };
}

std::string hintLine(const std::vector<std::string>& items) {
  std::string line;
  for (const char* gap : ItemGaps) {
    line.clear();
    for (size_t i = 0; i < items.size(); ++i) line += (i > 0 ? gap : "") + items[i];
    if (lettersWidth(line, LetterStyle::Hint) <= platform::ScreenWidth - 2 * StripMargin) break;
  }
  return fittedLetters(line, LetterStyle::Hint, platform::ScreenWidth - 2 * StripMargin);
}

std::string paintedTitleHint() {
  // As the picture generator paints it; a test holds the two together.
  return std::string{ArrowUpGlyph, ArrowDownGlyph} +
         " SELECT    Z  CHOOSE    F1  OPTIONS    F2  VERSUS";
}

HelpKeys paintedHelpKeys() {
  return {std::string{ArrowLeftGlyph, ' ', ArrowRightGlyph}, std::string{ArrowDownGlyph}, "Z X",
          "ESC"};
}

TextBox drawHintLine(Screen& screen, const std::string& text) {
  fillPanel(screen, 0, StripTop, platform::ScreenWidth, StripHeight, PanelColour::Strip);
  return drawLettersCentred(screen, platform::ScreenWidth / 2, StripTextY, text, LetterStyle::Hint);
}

HelpKeys helpPanelKeys(const KeyBindings& keys) {
  const std::string left = keyCapName(firstKey(keys, Action::Left));
  const std::string right = keyCapName(firstKey(keys, Action::Right));
  return {
      left + " " + right,
      keyCapName(firstKey(keys, Action::Down)),
      keyCapName(firstKey(keys, Action::TurnCounterClockwise)) + " " +
          keyCapName(firstKey(keys, Action::TurnClockwise)),
      keyCapName(firstKey(keys, Action::Pause)),
  };
}

HelpKeys changedHelpKeys(const KeyBindings& keys) {
  HelpKeys shown = helpPanelKeys(keys);
  const HelpKeys painted = paintedHelpKeys();
  for (size_t row = 0; row < shown.size(); ++row) {
    if (shown[row] == painted[row]) shown[row].clear();
  }
  return shown;
}

std::string changedTitleHint(const KeyBindings& keys) {
  const std::string line = hintLine(titleHintItems(keys));
  return line == paintedTitleHint() ? std::string() : line;
}

void drawHelpKey(Screen& screen, int row, std::string_view keys) {
  const int y = HelpKeyY[row];
  // The column up to the words' outline, one pixel above and below the letters.
  const int width = HelpWordX - 2 - (HelpKeyX - 1);
  fillPanel(screen, HelpKeyX - 1, y - 1, width, letters::lineHeight(LetterStyle::Key) + 2,
            PanelColour::HelpFill);
  const int room = width - 2;
  if (lettersWidth(keys, LetterStyle::Key) <= room) {
    drawLetters(screen, HelpKeyX, y, keys, LetterStyle::Key);
  } else {
    // Too long for the large letters: the small ones, centred on the row.
    drawLetters(screen, HelpKeyX, y + 4, fittedLetters(keys, LetterStyle::Note, room),
                LetterStyle::Note);
  }
}

void KeyHints::update(const KeyBindings& keys) {
  if (keys == keys_) return;
  keys_ = keys;
  title_ = changedTitleHint(keys);
  help_ = changedHelpKeys(keys);
}

void KeyHints::drawOnTitle(Screen& screen) const {
  if (!title_.empty()) drawHintLine(screen, title_);
}

void KeyHints::drawOnPlay(Screen& screen) const {
  for (int row = 0; row < HelpKeyRows; ++row) {
    if (!help_[row].empty()) drawHelpKey(screen, row, help_[row]);
  }
}

}  // namespace pelundario
