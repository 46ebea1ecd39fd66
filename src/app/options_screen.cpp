/*
 * Runs the options menu one frame at a time: step sends the input either to a pending key capture
 * or to row movement and choices, then redraws the whole screen. The settings stay with the host;
 * a change copies them, edits the copy and hands it back through applySettings, and drawing reads
 * them afresh. The cursor row, the key slot and the capture state are shared by input and drawing.
 * step does nothing until open has been called, and each way out passes through close, which
 * saves.
 */
#include "app/options_screen.h"

#include <algorithm>

#include "app/controls.h"

namespace pelundario {

namespace {

// Centres the panel on a picture 640 px wide: 32 + 36 x 16 = 608, which leaves 32 px on the right
// as well.
constexpr int PanelX = 32;      // px
constexpr int PanelChars = 36;  // characters of 16 px: the panel is 576 px wide
constexpr int HeadingY = 8;     // px
constexpr int FirstRowY = 40;   // px
constexpr int RowHeight = 16;   // px, one line of the font
constexpr int HintY = 328;      // px
constexpr int LabelChars = 16;  // after the two-character cursor
// 36 - 2 - 16 = 18 characters; a longer value, such as a long gamepad name, is cut to this.
constexpr int ValueChars = PanelChars - 2 - LabelChars;

// Indexed by Row, so the order must follow that enum, with the key labels in Action order. A row
// added without a label would leave a null pointer here, from which draw would build a string.
constexpr const char* RowLabels[OptionsScreen::RowCount] = {
    "WINDOW SCALE", "FULLSCREEN", "MUSIC VOLUME", "EFFECTS VOLUME", "BACKGROUND MUTE",
    "LEFT",         "RIGHT",      "UP",           "DOWN",           "TURN LEFT",
    "TURN RIGHT",   "PAUSE",      "GAMEPAD",      "RESET DEFAULTS", "BACK",
    "QUIT GAME",
};

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The font has glyphs for printable ASCII only.
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return text;
}

// A key as its row shows it, short enough for two on one line.
std::string shownKey(KeyCode key) {
  std::string name(keyName(key));
  if (name.rfind("Keypad ", 0) == 0) name = "KP " + name.substr(7);
  // "Left Shift" becomes "L SHIFT", while a plain "Left" has no space after it and stays whole.
  // The size test keeps at least one character after the prefix.
  if (name.size() > 5 && name.rfind("Left ", 0) == 0) name = "L " + name.substr(5);
  if (name.size() > 6 && name.rfind("Right ", 0) == 0) name = "R " + name.substr(6);
  return upper(name);
}

std::string onOff(bool on) {
  return on ? "ON" : "OFF";
}

// Pads or cuts text to exactly width characters.
std::string fitted(std::string text, int width) {
  text.resize(static_cast<size_t>(width), ' ');
  return text;
}

bool isKeyRow(int row) {
  return row >= OptionsScreen::FirstKeyRow && row < OptionsScreen::FirstKeyRow + ActionCount;
}

}  // namespace

void OptionsScreen::open() {
  open_ = true;
  row_ = 0;
  slot_ = 0;
  capture_ = Capture::Off;
  draw();
}

void OptionsScreen::close() {
  open_ = false;
  capture_ = Capture::Off;
  host_.saveSettings();
}

void OptionsScreen::step(const FrameInput& input, const ShellInput& shell) {
  if (!open_) return;
  // Capture is looked at first, so that Escape cancels the binding instead of closing the screen,
  // and the arrow keys can be bound without moving the cursor.
  if (capture_ != Capture::Off) {
    captureStep(input, shell);
  } else if (shell.optionsPressed || input.pausePressed() || input.pressed(ButtonTurn)) {
    // F1 again, Escape, or a controller's Back, Start or B.
    close();
    return;
  } else {
    if (input.directionChanged()) {
      switch (input.direction) {
        case DirectionCode::Up:
          // Adding RowCount first keeps the value from going negative, since -1 % RowCount is -1
          // in C++: from row 0 the cursor wraps to the last row.
          row_ = (row_ + RowCount - 1) % RowCount;
          break;
        case DirectionCode::Down:
          row_ = (row_ + 1) % RowCount;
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
      confirm();
    }
  }
  // close may have run inside confirm; drawing then would put the panel back over what follows.
  if (open_) draw();
}

// Takes a binding in two phases, first until no key is held, then until one goes down. The row and
// slot cannot move meanwhile, because step does not read directions during a capture.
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
  // The first key ends the capture whether it is bound, refused by bindKey or Escape.
  capture_ = Capture::Off;
  if (shell.firstKey == platform::Key::Escape) return;
  Settings next = host_.settings();
  // Key rows follow Action order, so the distance from FirstKeyRow is the action. This holds
  // because confirm starts a capture on key rows only.
  const auto action = static_cast<Action>(row_ - FirstKeyRow);
  // bindKey edits the copy, so a refused key leaves the settings in force as they were.
  if (bindKey(next.keys, action, slot_, keyCodeOf(shell.firstKey))) host_.applySettings(next);
}

void OptionsScreen::change(int step) {
  Settings next = host_.settings();
  switch (row_) {
    case WindowScaleRow:
      next.windowScale = std::clamp(next.windowScale + step, 0, MaxWindowScale);
      break;
    case FullscreenRow:
      next.fullscreen = !next.fullscreen;
      break;
    case MusicRow:
      next.musicVolume = std::clamp(next.musicVolume + step, 0, MaxVolume);
      break;
    case EffectsRow:
      next.effectsVolume = std::clamp(next.effectsVolume + step, 0, MaxVolume);
      break;
    case BackgroundMuteRow:
      next.muteInBackground = !next.muteInBackground;
      break;
    default:
      // On a key row, left and right pick the first or last key slot. That is cursor movement and
      // not a setting, so it returns before anything is applied.
      if (isKeyRow(row_)) slot_ = step < 0 ? 0 : KeysPerAction - 1;
      return;
  }
  // At a limit the clamp gives back the old value, and the host is not asked to apply settings
  // that did not change.
  if (!(next == host_.settings())) host_.applySettings(next);
}

void OptionsScreen::confirm() {
  Settings next = host_.settings();
  switch (row_) {
    case FullscreenRow:
      next.fullscreen = !next.fullscreen;
      host_.applySettings(next);
      break;
    case BackgroundMuteRow:
      next.muteInBackground = !next.muteInBackground;
      host_.applySettings(next);
      break;
    case ResetRow:
      // A default-constructed Settings replaces everything at once, key bindings and window
      // choices included.
      host_.applySettings(Settings{});
      break;
    case BackRow:
      close();
      break;
    case QuitRow:
      // Closing comes first so that the settings are saved before the host is told to quit.
      close();
      host_.quit();
      break;
    default:
      if (isKeyRow(row_)) capture_ = Capture::WaitRelease;
      break;
  }
}

std::string OptionsScreen::valueText(int row) {
  const Settings& s = host_.settings();
  switch (row) {
    case WindowScaleRow:
      return s.windowScale == 0 ? "AUTO" : std::to_string(s.windowScale) + "X";
    case FullscreenRow:
      return onOff(s.fullscreen);
    case MusicRow:
      return std::to_string(s.musicVolume);
    case EffectsRow:
      return std::to_string(s.effectsVolume);
    case BackgroundMuteRow:
      return onOff(s.muteInBackground);
    case GamepadRow: {
      const std::string name = host_.padName();
      return name.empty() ? "NONE" : upper(name);
    }
    default:
      break;
  }
  if (!isKeyRow(row)) return {};
  // During a capture the prompt takes the place of both keys, on the cursor's row only.
  if (row == row_ && capture_ != Capture::Off) return "PRESS A KEY";
  const auto& keys = s.keys[row - FirstKeyRow];
  std::string text;
  for (int k = 0; k < KeysPerAction; ++k) {
    const bool marked = row == row_ && slot_ == k;
    // An empty second slot shows only when the cursor points at it.
    if (keys[k] == NoKey && !marked) continue;
    std::string key = keys[k] == NoKey ? "-" : shownKey(keys[k]);
    if (marked) key = "[" + key + "]";
    text += (k > 0 ? ", " : "") + key;
  }
  return text;
}

void OptionsScreen::draw() {
  const auto line = [&](int y, const std::string& text) {
    screen_.drawText(FontSlot, PanelX, y, fitted(text, PanelChars).c_str());
  };
  // The title picture is drawn again each time, which wipes the previous frame's text before the
  // lines go on top.
  screen_.drawImage(TitleSlot, 0, 0);
  // (36 - 7) / 2 gives 14 spaces before the 7 letters of OPTIONS; line then pads the rest to 36.
  line(HeadingY, fitted("", (PanelChars - 7) / 2) + "OPTIONS");
  line(HeadingY + RowHeight, "");
  for (int r = 0; r < RowCount; ++r) {
    const std::string cursor = r == row_ ? "> " : "  ";
    line(FirstRowY + RowHeight * r,
         cursor + fitted(RowLabels[r], LabelChars) + fitted(valueText(r), ValueChars));
  }
  line(FirstRowY + RowHeight * RowCount, "");
  if (capture_ != Capture::Off) {
    line(HintY, " PRESS A KEY TO BIND, ESC CANCELS");
  } else if (isKeyRow(row_)) {
    line(HintY, " LEFT/RIGHT KEY  Z BIND  ESC BACK");
  } else {
    line(HintY, " UP/DOWN ROW  LEFT/RIGHT  Z CHOOSE");
  }
}

}  // namespace pelundario
