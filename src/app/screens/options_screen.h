// The options screen, opened from the title: the rows of option_rows.h on
// pages by their group, in a framed panel over the title picture, a help
// line saying what the selected row does and a bottom line with the keys
// that change it. Every change is in force at once; leaving saves the
// settings and hands the title back as it was.
#pragma once

#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/screens/name_editor.h"
#include "app/screens/option_rows.h"
#include "app/settings.h"
#include "core/frame_input.h"
#include "gfx/letters.h"
#include "gfx/screen.h"
#include "platform/platform.h"

namespace pelundario {

// What the shell reads beside the game's sample, with its edges.
struct ShellInput {
  platform::Key firstKey = platform::Key::Count;  // the first key held; Count: none
  bool optionsPressed = false;                    // F1 or a controller's Back went down
  bool versusPressed = false;                     // F2 or a controller's X or Y went down
  bool backPressed = false;                       // Backspace or a controller's Back went down
};

// What the options screen changes outside itself.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;
  virtual const Settings& settings() const = 0;
  // The settings take effect at once (keys, volumes, window).
  virtual void applySettings(const Settings& settings) = 0;
  // The screen is being left: keep the settings.
  virtual void saveSettings() = 0;
  virtual void quit() = 0;
  virtual std::string padName() = 0;  // empty: none connected
  // The name results are kept under: the settings' one, or a default.
  virtual std::string playerName() const { return settings().playerName; }
  // A language by its own name, as its catalog gives it ("DEUTSCH"); by
  // its code in capitals when there is none to ask.
  virtual std::string languageName(const std::string& code) const {
    std::string name = code;
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
  }
  // The player's language for the screen's words; English by default.
  virtual const Catalog& catalog() const {
    static const Catalog english;
    return english;
  }
};

// Where the screen's parts go, in pixels of the back buffer.
namespace options_layout {
constexpr int PanelX = 24, PanelY = 4, PanelWidth = 592, PanelHeight = 314;
constexpr int HeadingY = 12;
constexpr int TabsY = 36;  // the groups' names, small letters
constexpr int FirstRowY = 58;
constexpr int RowPitch = 22;  // px from one row's top to the next
constexpr int RowsPerPage = 10;
constexpr int CursorX = 40;
constexpr int LabelX = 60, LabelRight = 288;   // the label column
constexpr int ValueX = 300, ValueRight = 596;  // the value column
constexpr int HelpLineY = 290;
constexpr int HelpLineTop = 282;  // the line above the help text
}  // namespace options_layout

class OptionsScreen {
 public:
  OptionsScreen(Screen& screen, OptionsHost& host);

  bool isOpen() const { return open_; }
  // Opens on the first row and draws.
  void open();
  // One frame while open: reads the input, changes what it asks for and
  // draws. Closes (saving) on the Back row, Quit, Escape, F1, or a
  // controller's Back, Start or B.
  void step(const FrameInput& input, const ShellInput& shell);

  // The selected row's index in the table.
  int row() const { return row_; }
  OptionsHost& host() const { return host_; }
  // Waiting for a key to bind, or editing the name: every key is the screen's.
  bool capturing() const { return capture_ != Capture::Off || nameEditor_.isOpen(); }
  const NameEditor& nameEditor() const { return nameEditor_; }

  // What the last drawing put where, for the tests of the layout.
  enum class Part : uint8_t { Heading, Tab, Cursor, Label, Value, Help, Keys };
  struct DrawnText {
    Part part;
    int row;  // the table row of a label or value; -1 otherwise
    TextBox box;
  };
  const std::vector<DrawnText>& drawn() const { return drawn_; }

 private:
  enum class Capture { Off, WaitRelease, WaitKey };

  void captureStep(const FrameInput& input, const ShellInput& shell);
  void change(int step);
  void confirm();
  void close();
  void draw();
  // A row's value; on a key row, with where the key the cursor points at is.
  std::string valueText(int row, size_t* markedFrom = nullptr, size_t* markedTo = nullptr);
  void drawValue(int row, int y);
  std::string keysHint() const;
  void text(Part part, int row, int x, int y, const std::string& text, LetterStyle style);

  Screen& screen_;
  OptionsHost& host_;
  bool open_ = false;
  int row_ = 0;
  int slot_ = 0;  // which of an action's two keys a key row points at
  Capture capture_ = Capture::Off;
  std::vector<DrawnText> drawn_;
  NameEditor nameEditor_;
  const char* tr(const char* english) const { return host_.catalog().tr(english); }
};

}  // namespace pelundario
