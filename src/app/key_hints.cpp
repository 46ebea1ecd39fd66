/*
 * Turns the bound keys into short cap texts, spaces them to fit the bottom strip, and compares
 * them with fixed copies of what the pictures already show. The two "changed" functions are the
 * end of that path: they return empty text where the picture is right, so an empty result means
 * there is nothing to draw. No state is kept between calls.
 */
#include "app/key_hints.h"

#include "app/option_rows.h"

namespace pelundario {

namespace {

// The fill covers rows 323 to 346, so both border lines survive it.
constexpr int StripTop = 323;     // px: inside the strip's lines at 322 and 347
constexpr int StripHeight = 24;   // px
constexpr int StripTextY = 328;   // px
constexpr int StripMargin = 8;    // px each side
// Widest first: hintLine stops at the first gap that fits, so the order matters.
constexpr const char* ItemGaps[] = {"    ", "  ", " "};

KeyCode firstKey(const KeyBindings& keys, Action action) {
  return keys[static_cast<int>(action)][0];
}

// Relies on the four arrow glyphs having consecutive codes, from up to right.
bool isGlyph(const std::string& cap) {
  return cap.size() == 1 && cap[0] >= ArrowUpGlyph && cap[0] <= ArrowRightGlyph;
}

std::string pairOf(const KeyBindings& keys, Action a, Action b) {
  const std::string first = keyCapName(firstKey(keys, a));
  const std::string second = keyCapName(firstKey(keys, b));
  // One arrow beside a letter still gets the slash; only two arrows stand together.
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

std::vector<std::string> titleHintItems(const KeyBindings& keys) {
  return {
      upDownKeys(keys) + " SELECT",
      actionKeys(keys, Action::TurnCounterClockwise) + "  CHOOSE",
      "F1  OPTIONS",
  };
}

std::string hintLine(const std::vector<std::string>& items) {
  std::string line;
  for (const char* gap : ItemGaps) {
    line.clear();
    for (size_t i = 0; i < items.size(); ++i) line += (i > 0 ? gap : "") + items[i];
    // When even the single space is too wide, the loop ends with that tightest line and
    // fittedLetters deals with it.
    if (lettersWidth(line, LetterStyle::Hint) <= platform::ScreenWidth - 2 * StripMargin) break;
  }
  return fittedLetters(line, LetterStyle::Hint, platform::ScreenWidth - 2 * StripMargin);
}

std::string paintedTitleHint() {
  // As the picture generator paints it; a test holds the two together.
  return std::string{ArrowUpGlyph, ArrowDownGlyph} + " SELECT    Z / SPACE  CHOOSE    F1  OPTIONS";
}

PlayScreen::HelpKeys paintedHelpKeys() {
  return {std::string{ArrowLeftGlyph, ' ', ArrowRightGlyph}, std::string{ArrowDownGlyph}, "Z X",
          "ESC"};
}

TextBox drawHintLine(Screen& screen, const std::string& text) {
  // The fill comes first, to cover the painted text before new letters go on.
  fillPanel(screen, 0, StripTop, platform::ScreenWidth, StripHeight, PanelColour::Strip);
  return drawLettersCentred(screen, platform::ScreenWidth / 2, StripTextY, text, LetterStyle::Hint);
}

PlayScreen::HelpKeys helpPanelKeys(const KeyBindings& keys) {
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

PlayScreen::HelpKeys changedHelpKeys(const KeyBindings& keys) {
  PlayScreen::HelpKeys shown = helpPanelKeys(keys);
  const PlayScreen::HelpKeys painted = paintedHelpKeys();
  for (size_t row = 0; row < shown.size(); ++row) {
    // Rows are judged one by one: rebinding only Pause leaves the other three empty.
    if (shown[row] == painted[row]) shown[row].clear();
  }
  return shown;
}

std::string changedTitleHint(const KeyBindings& keys) {
  const std::string line = hintLine(titleHintItems(keys));
  // The line is compared as a whole, so one changed key replaces the entire strip.
  return line == paintedTitleHint() ? std::string() : line;
}

}  // namespace pelundario
