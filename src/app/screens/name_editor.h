// Editing the player's name on the options screen: typed on the keyboard,
// or chosen letter by letter from an on-screen alphabet with a pad or the
// arrow keys. Letters typed take a capital at the start of a word and small
// letters after it (the shell reads keys, not the characters a layout makes
// of them); the alphabet has both, the accented small letters, digits, the
// space, '-' and '.'.
#pragma once

#include <string>
#include <vector>

#include "app/catalog.h"
#include "app/screens/overlay_texts.h"
#include "core/frame_input.h"
#include "gfx/screen.h"
#include "platform/platform.h"

namespace pelundario {

class NameEditor {
 public:
  static constexpr int Columns = 13;
  static constexpr int Rows = 8;  // seven of letters, then DEL and OK

  enum class Result { Editing, Done, Cancelled };

  // Starts on name, the cursor on OK, so a typed name is ended by Return.
  void open(const std::string& name);
  bool isOpen() const { return open_; }
  // One frame: key is the first key held (Count: none), input the sample.
  // Keys: letters, digits, Space, '-' and '.' type; Backspace deletes;
  // Return takes the cell under the cursor; Escape cancels. Pad: the
  // directions move the cursor, decide takes the cell, the second button
  // deletes, pause ends. Done or Cancelled closes the editor.
  Result step(const FrameInput& input, platform::Key key);

  // The name as edited: a valid player name, UTF-8.
  const std::string& text() const { return text_; }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  // The cell's text in the font's letters: a letter, "DEL" or "OK"; empty
  // for a cell with nothing in it.
  static std::string cellText(int column, int row);

  // The words of the editor in the player's language with their places:
  // the name line and the DEL and OK cells, without the cursor.
  std::vector<OverlayText> wordTexts(const Catalog& catalog) const;
  // The editor over whatever is drawn: the name, the alphabet, the cursor.
  void draw(Screen& screen, const Catalog& catalog) const;

 private:
  void add(const std::string& letter);
  void removeLast();
  // The cell under the cursor: a letter is added; DEL deletes; OK is done.
  Result take();

  bool open_ = false;
  std::string text_;
  int column_ = 0;
  int row_ = 0;
  platform::Key lastKey_ = platform::Key::Count;
};

}  // namespace pelundario
