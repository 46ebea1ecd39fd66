/*
 * Runs the options screen one frame at a time. Each step() hands the input to a single taker: the
 * name editor if it is open, else a running key capture, else the closing keys, else the row
 * cursor. Changes are made on a copy of the host's settings and given back whole through
 * applySettings(), so the screen keeps no settings of its own, and close() is where they are
 * saved. A frame that leaves the screen open ends in draw(), which paints everything anew and
 * refills the list of drawn boxes.
 */
#include "app/screens/options_screen.h"

#include <algorithm>

#include "app/controls.h"
#include "app/screens/key_hints.h"

namespace pelundario {

namespace {

namespace L = options_layout;

// Room enough that redraws need not allocate for the list: a full page makes a heading, 8 tabs, a
// cursor, up to 20 labels and values, the help and the keys, 32 in all.
constexpr size_t DrawnTextsReserved = 64;
constexpr const char* Gap = "    ";  // between the items of the bottom line

const char* groupOf(int row) {
  return optionRow(row).group;
}

// Compares the characters, not the pointers: equal literals in separate table entries need not
// share an address.
bool sameGroup(int a, int b) {
  return std::string_view(groupOf(a)) == groupOf(b);
}

// The first row of row's page: a page holds one group's rows, at most
// RowsPerPage of them.
int pageStart(int row) {
  // Walks down from the first row and notes each place where a page begins. With DISPLAY at rows 0
  // and 1 and SOUND at 2 to 4, row 3 gives 2. A group of 12 rows would begin a second page at its
  // eleventh.
  int start = 0;
  for (int r = 1; r <= row; ++r) {
    if (!sameGroup(r, r - 1) || r - start == L::RowsPerPage) start = r;
  }
  return start;
}

// One past the page's last row. start must be a value from pageStart(), as the row limit is
// counted from it: for KEYS, start 5 gives 12.
int pageEnd(int start) {
  int end = start + 1;
  while (end < optionRowCount() && sameGroup(end, start) && end - start < L::RowsPerPage) ++end;
  return end;
}

}  // namespace

// Only references are kept, so the screen and the host must both outlive this object.
OptionsScreen::OptionsScreen(Screen& screen, OptionsHost& host) : screen_(screen), host_(host) {
  drawn_.reserve(DrawnTextsReserved);
}

void OptionsScreen::open() {
  open_ = true;
  row_ = 0;
  slot_ = 0;
  capture_ = Capture::Off;
  draw();
}

// Saves on each call, whether or not something changed. Clearing open_ also keeps step() from
// drawing over what follows.
void OptionsScreen::close() {
  open_ = false;
  capture_ = Capture::Off;
  host_.saveSettings();
}

void OptionsScreen::step(const FrameInput& input, const ShellInput& shell) {
  if (!open_) return;
  if (nameEditor_.isOpen()) {
    // Every key types while the name is edited, F1 and Escape included.
    if (nameEditor_.step(input, shell.firstKey) == NameEditor::Result::Done) {
      Settings next = host_.settings();
      next.playerName = nameEditor_.text();
      // The editor may finish with the name it began with; equal settings are not applied again.
      if (!(next == host_.settings())) host_.applySettings(next);
    }
  } else if (capture_ != Capture::Off) {
    // Stands before the closing test, so Escape during a capture ends the capture and leaves the
    // screen open.
    captureStep(input, shell);
  } else if (shell.optionsPressed || input.pausePressed() || input.pressed(ButtonTurn)) {
    // F1 again, Escape, or a controller's Back, Start or B.
    close();
    return;
  } else {
    const int rows = optionRowCount();
    if (input.directionChanged()) {
      switch (input.direction) {
        case DirectionCode::Up:
          // rows is added first because % of a negative number is negative in C++: from row 0 of
          // 28 this gives 27. Down wraps the other way, from 27 to 0.
          row_ = (row_ + rows - 1) % rows;
          // Each row is entered at its first key, whatever slot the last key row was left on.
          slot_ = 0;
          break;
        case DirectionCode::Down:
          row_ = (row_ + 1) % rows;
          slot_ = 0;
          break;
        case DirectionCode::Left:
          change(-1);
          break;
        case DirectionCode::Right:
          change(+1);
          break;
        default:
          break;
      }
    }
    // Z or Return (and a controller's A) confirm.
    if (input.pressed(ButtonDecide) || input.pressed(ButtonSecond)) {
      // Comes after the direction, so when both arrive in one frame it acts on the newly selected
      // row.
      confirm();
    }
  }
  // Asked again because confirm() may have closed the screen through the Back or Quit row.
  if (open_) draw();
}

void OptionsScreen::captureStep(const FrameInput& input, const ShellInput& shell) {
  // The key that confirmed is let go first, so it does not bind itself.
  if (capture_ == Capture::WaitRelease) {
    if (shell.firstKey == platform::Key::Count) capture_ = Capture::WaitKey;
    return;
  }
  if (shell.firstKey == platform::Key::Count) {
    // A controller's button, with no key held, gives up: a pad cannot bind keys.
    if (input.buttonsChanged() && input.buttons != 0) capture_ = Capture::Off;
    return;
  }
  // The first key ends the capture whatever it is, so a key that bindKey() refuses is not waited
  // for again.
  capture_ = Capture::Off;
  // Escape gives up, and so can't be bound from this screen.
  if (shell.firstKey == platform::Key::Escape) return;
  const OptionRow& row = optionRow(row_);
  Settings next = host_.settings();
  // row.keys is a pointer to a member and picks the set of keys, so one path serves both the KEYS
  // and VERSUS pages. The binding is made in the copy and reaches the host only when bindKey()
  // returns true.
  if (bindKey(next.*row.keys, row.action, slot_, keyCodeOf(shell.firstKey))) {
    host_.applySettings(next);
  }
}

// On a key row this moves the cursor between the slots and touches no setting: Left goes to the
// first, Right to the last, and pressing again stays there.
void OptionsScreen::change(int step) {
  const OptionRow& row = optionRow(row_);
  if (row.kind == OptionKind::Keys) {
    slot_ = step < 0 ? 0 : KeysPerAction - 1;
    return;
  }
  // Show and Command rows end here, and the null test keeps a row without a step function from
  // being called.
  if (row.step == nullptr || (row.kind != OptionKind::Value && row.kind != OptionKind::Switch)) {
    return;
  }
  Settings next = host_.settings();
  row.step(next, step);
  if (!(next == host_.settings())) host_.applySettings(next);
}

void OptionsScreen::confirm() {
  const OptionRow& row = optionRow(row_);
  switch (row.kind) {
    case OptionKind::Switch:
      // Goes through change() so that a flip is compared and applied like any other; the switches'
      // step functions ignore the direction.
      change(+1);
      break;
    case OptionKind::Keys:
      // row_ and slot_ can't move until the capture ends, since step() sends those frames to
      // captureStep(), so the key lands where the cursor stood.
      capture_ = Capture::WaitRelease;
      break;
    case OptionKind::Command:
      switch (row.command) {
        case OptionCommand::Reset:
          // A fresh Settings replaces every field at once, key bindings and player name included.
          // The screen stays open, and the defaults are saved when it closes.
          host_.applySettings(Settings{});
          break;
        case OptionCommand::Back:
          close();
          break;
        case OptionCommand::Quit:
          // Closing first saves the settings before the host is told to quit.
          close();
          host_.quit();
          break;
        case OptionCommand::EditName:
          // Starts from the host's name rather than the settings' field, as the host may supply a
          // default.
          nameEditor_.open(host_.playerName());
          break;
        case OptionCommand::None:
          break;
      }
      break;
    case OptionKind::Value:
    case OptionKind::Show:
      break;
  }
}

// The two positions are written only for a key row's marked slot, so the caller must set them
// beforehand. With keys "KP4" and "KP6" and the second marked, the text is "KP4 / KP6", from 6 to
// 9.
std::string OptionsScreen::valueText(int row, size_t* markedFrom, size_t* markedTo) {
  const OptionRow& r = optionRow(row);
  if (r.kind != OptionKind::Keys) return r.value != nullptr ? r.value(host_) : std::string();
  const auto& keys = (host_.settings().*r.keys)[static_cast<int>(r.action)];
  std::string text;
  for (int k = 0; k < KeysPerAction; ++k) {
    const bool marked = row == row_ && slot_ == k;
    // An empty second slot shows only when the cursor points at it.
    if (keys[k] == NoKey && !marked) continue;
    std::string key = keys[k] == NoKey ? "-" : keyCapName(keys[k]);
    // Swapped in before the positions are measured, so the lit part covers the prompt instead of
    // the old key.
    if (marked && capture_ != Capture::Off) key = tr("PRESS A KEY");
    if (k > 0) text += " / ";
    // Only markedFrom is tested: pass both pointers or neither.
    if (marked && markedFrom != nullptr) {
      *markedFrom = text.size();
      *markedTo = text.size() + key.size();
    }
    text += key;
  }
  return text;
}

void OptionsScreen::drawValue(int row, int y) {
  // The selected row's value is lit; on a key row only the key it points at.
  size_t from = 0, to = 0;
  const std::string whole = valueText(row, &from, &to);
  if (row != row_) from = to = 0;
  if (row == row_ && optionRow(row).kind != OptionKind::Keys) to = whole.size();
  // The column leaves 596 - 300 - 2 = 294 px for the text.
  const std::string shown = fittedLetters(whole, LetterStyle::Hint, L::ValueRight - L::ValueX - 2);
  if (shown.empty()) return;
  // The positions were measured on the whole text. If fitting cut 50 letters to 40, a mark ending
  // at 50 is drawn back to 40, which keeps substr() in range.
  from = std::min(from, shown.size());
  to = std::min(to, shown.size());
  const int advance = letters::advance(LetterStyle::Hint);
  const auto part = [&](size_t a, size_t b, LetterStyle style) {
    if (a < b) {
      // A run's place is its offset times one fixed advance, so the three runs join as if drawn in
      // one go.
      drawLetters(screen_, L::ValueX + static_cast<int>(a) * advance, y, shown.substr(a, b - a),
                  style);
    }
  };
  part(0, from, LetterStyle::Hint);
  part(from, to, LetterStyle::Label);
  part(to, shown.size(), LetterStyle::Hint);
  drawn_.push_back({Part::Value,
                    row,
                    {L::ValueX - 1, y - 1, lettersWidth(shown, LetterStyle::Hint) + 2,
                     letters::lineHeight(LetterStyle::Hint) + 2}});
}

// Asks in the same order as step(), so the line names the keys that the next frame will obey.
std::string OptionsScreen::keysHint() const {
  if (nameEditor_.isOpen())
    return tr("TYPE OR CHOOSE THE LETTERS") + std::string(Gap) + tr("ESC CANCELS");
  if (capture_ != Capture::Off)
    return tr("PRESS THE KEY TO BIND") + std::string(Gap) + tr("ESC CANCELS");
  // The menu keys come from the KEYS page's set, even while a VERSUS row is selected.
  const KeyBindings& keys = host_.settings().keys;
  const std::string choose = actionKeys(keys, Action::TurnCounterClockwise, false);
  std::vector<std::string> items = {upDownKeys(keys) + " " + tr("ROW")};
  switch (optionRow(row_).kind) {
    case OptionKind::Value:
      items.push_back(leftRightKeys(keys) + " " + tr("CHANGE"));
      break;
    case OptionKind::Switch:
      items.push_back(leftRightKeys(keys) + " " + tr("OR") + " " + choose + " " + tr("SWITCH"));
      break;
    case OptionKind::Keys:
      items.push_back(leftRightKeys(keys) + " " + tr("WHICH KEY"));
      items.push_back(choose + " " + tr("BIND"));
      break;
    case OptionKind::Command:
      items.push_back(choose + " " + tr("CHOOSE"));
      break;
    case OptionKind::Show:
      break;
  }
  items.push_back(actionKeys(keys, Action::Pause, false) + " " + tr("BACK"));
  return hintLine(items);
}

void OptionsScreen::text(Part part, int row, int x, int y, const std::string& text,
                         LetterStyle style) {
  if (text.empty()) return;
  drawn_.push_back({part, row, drawLetters(screen_, x, y, text, style)});
}

void OptionsScreen::draw() {
  drawn_.clear();
  screen_.drawImage(TitleSlot, 0, 0);
  drawFramedPanel(screen_, L::PanelX, L::PanelY, L::PanelWidth, L::PanelHeight);
  drawn_.push_back({Part::Heading, -1,
                    drawLettersCentred(screen_, L::PanelX + L::PanelWidth / 2, L::HeadingY,
                                       tr("OPTIONS"), LetterStyle::Label)});

  // One tab a group, evenly across the panel; the selected row's is lit.
  std::vector<int> groupStarts;
  for (int r = 0; r < optionRowCount(); ++r) {
    if (r == 0 || !sameGroup(r, r - 1)) groupStarts.push_back(r);
  }
  // With 8 groups this is (592 - 16) / 8 = 72 px, which puts the first tab's centre at 24 + 8 + 36
  // = 68. Rows of one group must be adjacent in the table, or the group would get a second tab.
  const int tabWidth = (L::PanelWidth - 16) / static_cast<int>(groupStarts.size());
  for (size_t g = 0; g < groupStarts.size(); ++g) {
    const std::string_view name = tr(groupOf(groupStarts[g]));
    const int centre = L::PanelX + 8 + tabWidth * static_cast<int>(g) + tabWidth / 2;
    if (sameGroup(groupStarts[g], row_)) {
      const int width = lettersWidth(name, LetterStyle::Note);
      // Painted before the name, which would otherwise be covered.
      fillPanel(screen_, centre - width / 2 - 6, L::TabsY - 4, width + 12, 16,
                PanelColour::Highlight);
    }
    drawn_.push_back(
        {Part::Tab, -1, drawLettersCentred(screen_, centre, L::TabsY, name, LetterStyle::Note)});
  }

  // The page is worked out from the selected row each time, so there is no page number to keep in
  // step with it.
  const int start = pageStart(row_);
  const int end = pageEnd(start);
  for (int r = start; r < end; ++r) {
    // Counted from the page's top: its first row is at 58 and a tenth would be at 58 + 22 * 9 =
    // 256, above the help line at 282.
    const int y = L::FirstRowY + L::RowPitch * (r - start);
    if (r == row_) {
      fillPanel(screen_, L::PanelX + 8, y - 3, L::PanelWidth - 16, L::RowPitch - 2,
                PanelColour::Highlight);
      text(Part::Cursor, r, L::CursorX, y, ">", LetterStyle::Label);
    }
    text(Part::Label, r, L::LabelX, y,
         fittedLetters(tr(optionRow(r).label), LetterStyle::Label, L::LabelRight - L::LabelX),
         LetterStyle::Label);
    drawValue(r, y);
  }

  fillPanel(screen_, L::PanelX + 8, L::HelpLineTop, L::PanelWidth - 16, 1, PanelColour::Frame);
  const int helpWidth = L::PanelWidth - 32;
  drawn_.push_back(
      {Part::Help, -1,
       drawLettersCentred(screen_, L::PanelX + L::PanelWidth / 2, L::HelpLineY,
                          fittedLetters(tr(optionRow(row_).help), LetterStyle::Hint, helpWidth),
                          LetterStyle::Hint)});
  drawn_.push_back({Part::Keys, -1, drawHintLine(screen_, keysHint())});
  // Drawn last, so the editor lies over the rows and the bottom line.
  if (nameEditor_.isOpen()) nameEditor_.draw(screen_, host_.catalog());
}

}  // namespace pelundario
