#include "app/screens/name_editor.h"

#include <array>
#include <string_view>

#include "gfx/font_text.h"
#include "gfx/letters.h"
#include "ranking/ranking_names.h"

namespace pelundario {

namespace {

// The alphabet, UTF-8, one row each; a row shorter than Columns leaves its
// last cells empty.
constexpr std::array<std::string_view, NameEditor::Rows - 1> AlphabetRows = {
    "ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz",
    "0123456789 -.", "áéíóúñüöäßçèà", "êôãõïëìòùâîû",
};
constexpr int CommandRow = NameEditor::Rows - 1;
constexpr int DeleteColumn = 0;  // "DEL" over columns 0..5, "OK" from 7
constexpr int OkColumn = 7;

// The letter of cell (column, row) of the alphabet rows, UTF-8; "" if none.
std::string letterAt(int column, int row) {
  if (row < 0 || row >= CommandRow) return {};
  const std::string_view text = AlphabetRows[row];
  size_t pos = 0;
  char32_t c;
  for (int i = 0; i <= column; ++i) {
    const size_t start = pos;
    if (!nextCodePoint(text, pos, c)) return {};
    if (i == column) return std::string(text.substr(start, pos - start));
  }
  return {};
}

// The character a key types, before the capital rule; 0 for none.
char typed(platform::Key key) {
  using platform::Key;
  if (key >= Key::A && key <= Key::Z) return static_cast<char>('a' + (int(key) - int(Key::A)));
  if (key >= Key::Digit0 && key <= Key::Digit9)
    return static_cast<char>('0' + (int(key) - int(Key::Digit0)));
  if (key >= Key::Keypad0 && key <= Key::Keypad9)
    return static_cast<char>('0' + (int(key) - int(Key::Keypad0)));
  if (key == Key::Space) return ' ';
  if (key == Key::Minus || key == Key::KeypadMinus) return '-';
  if (key == Key::Period || key == Key::KeypadPeriod) return '.';
  return 0;
}

// Layout, back-buffer pixels: a framed panel over the options page.
constexpr int PanelX = 96, PanelY = 60, PanelRight = 544, PanelBottom = 306;
constexpr int NameY = PanelY + 14;
constexpr int GridX = PanelX + 28, GridY = PanelY + 48;
constexpr int CellStep = 32;  // px between cells across
constexpr int RowStep = 24;   // px between rows
constexpr int CellBar = 20;   // px, the height of the cursor's bar

}  // namespace

std::string NameEditor::cellText(int column, int row) {
  if (row == CommandRow) {
    if (column >= DeleteColumn && column < OkColumn) return "DEL";
    return "OK";
  }
  return fontText(letterAt(column, row));
}

void NameEditor::open(const std::string& name) {
  open_ = true;
  text_ = validPlayerName(name) ? name : std::string();
  column_ = OkColumn;
  row_ = CommandRow;
  // A key still held from the row that opened the editor types nothing.
  lastKey_ = platform::Key::Return;
}

void NameEditor::add(const std::string& letter) {
  if (validPlayerName(text_ + letter)) text_ += letter;
}

void NameEditor::removeLast() {
  // Back over one UTF-8 letter: its continuation bytes, then its lead.
  while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80)
    text_.pop_back();
  if (!text_.empty()) text_.pop_back();
}

NameEditor::Result NameEditor::take() {
  if (row_ == CommandRow) {
    if (column_ < OkColumn) {
      removeLast();
      return Result::Editing;
    }
    open_ = false;
    return Result::Done;
  }
  add(letterAt(column_, row_));
  return Result::Editing;
}

NameEditor::Result NameEditor::step(const FrameInput& input, platform::Key key) {
  if (!open_) return Result::Cancelled;
  const bool newKey = key != lastKey_;
  lastKey_ = key;
  if (key != platform::Key::Count) {
    // A key of the keyboard; the buttons it also gives (Z decides, Return
    // turns) are the key's, not the pad's.
    if (!newKey) return Result::Editing;
    if (key == platform::Key::Escape) {
      open_ = false;
      return Result::Cancelled;
    }
    if (key == platform::Key::Backspace || key == platform::Key::Delete) {
      removeLast();
      return Result::Editing;
    }
    if (key == platform::Key::Return || key == platform::Key::KeypadEnter) return take();
    if (const char c = typed(key)) {
      const bool wordStart = text_.empty() || text_.back() == ' ' || text_.back() == '-';
      add(std::string(1, wordStart && c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c));
      return Result::Editing;
    }
  }
  if (input.previousDirection == DirectionCode::None) {
    switch (input.direction) {
      case DirectionCode::Left:
        column_ = (column_ + Columns - 1) % Columns;
        break;
      case DirectionCode::Right:
        column_ = (column_ + 1) % Columns;
        break;
      case DirectionCode::Up:
        row_ = (row_ + Rows - 1) % Rows;
        break;
      case DirectionCode::Down:
        row_ = (row_ + 1) % Rows;
        break;
      default:
        break;
    }
  }
  if (key != platform::Key::Count) return Result::Editing;
  if (input.decidePressed()) return take();
  if (input.pressed(ButtonSecond)) removeLast();
  if (input.pausePressed()) {
    open_ = false;
    return Result::Done;
  }
  return Result::Editing;
}

std::vector<OverlayText> NameEditor::wordTexts(const Catalog& catalog) const {
  const int okX = GridX + OkColumn * CellStep;
  const int commandY = GridY + CommandRow * RowStep;
  return {
      {std::string(catalog.tr("NAME")) + ": " + fontText(text_) + "_", LetterStyle::Label, GridX,
       NameY, GridX, PanelRight - 8},
      {catalog.tr("DEL"), LetterStyle::Label, GridX, commandY, GridX, okX - CellStep / 2},
      {catalog.tr("OK"), LetterStyle::Label, okX, commandY, okX, PanelRight - 8},
  };
}

void NameEditor::draw(Screen& screen, const Catalog& catalog) const {
  drawFramedPanel(screen, PanelX, PanelY, PanelRight - PanelX, PanelBottom - PanelY);
  const std::vector<OverlayText> words = wordTexts(catalog);
  // The cell under the cursor stands out on the highlight bar, in gold.
  const auto mark = [&](int x, int y, int width) {
    fillPanel(screen, x - 4, y - 3, width + 8, CellBar, PanelColour::Highlight);
  };
  for (int row = 0; row < CommandRow; ++row) {
    for (int column = 0; column < Columns; ++column) {
      std::string cell = cellText(column, row);
      if (cell.empty()) continue;
      if (cell == " ") cell = "_";  // the space, to be seen and chosen
      const int x = GridX + column * CellStep, y = GridY + row * RowStep;
      const bool here = row == row_ && column == column_;
      if (here) mark(x, y, lettersWidth(cell, LetterStyle::Label));
      drawLetters(screen, x, y, cell, here ? LetterStyle::Label : LetterStyle::Hint);
    }
  }
  if (row_ == CommandRow) {
    const OverlayText& target = words[column_ < OkColumn ? 1 : 2];
    mark(target.x, target.y, lettersWidth(target.text, target.style));
  }
  drawOverlayTexts(screen, words);
}

}  // namespace pelundario
