// The name editor of the options screen: typing with the keyboard, the
// on-screen alphabet with a pad or the arrows, and the name's limits.
#include "app/screens/name_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_state.h"

namespace pelundario {
namespace {

using platform::Key;

// One frame of input: a key of the keyboard held, or a pad's sample.
struct Press {
  Key key = Key::Count;
  int mask = 0;
  int32_t buttons = 0;
};

class Editor {
 public:
  explicit Editor(const std::string& name) { editor.open(name); }
  // Each press for a frame, with a frame of nothing between.
  NameEditor::Result run(const std::vector<Press>& presses) {
    NameEditor::Result result = NameEditor::Result::Editing;
    for (const Press& p : presses) {
      for (const Press& frame : {p, Press{}}) {
        RawInput raw;
        raw.keyboardMask = frame.mask;
        raw.keyButtons = frame.buttons;
        // A typed Z or Space also decides, as the game's keys do.
        if (frame.key == Key::Z || frame.key == Key::Space) raw.keyButtons = ButtonDecide;
        if (frame.key == Key::Return) raw.keyButtons = ButtonSecond;
        const FrameInput input = sampler.sampleInput(DirectionMode::FourWay, raw);
        if (editor.isOpen()) result = editor.step(input, frame.key);
      }
    }
    return result;
  }
  NameEditor editor;
  InputState sampler;
};

TEST(NameEditor, TypesAndChoosesLettersWithinTheNamesLimits) {
  struct Case {
    const char* name;
    const char* start;
    std::vector<Press> presses;
    const char* text;
    NameEditor::Result result;
  };
  const Case Cases[] = {
      {"TypedWordsTakeACapital", "",
       {{Key::A}, {Key::N}, {Key::A}, {Key::Space}, {Key::M}, {Key::Z}, {Key::Return}},
       "Ana Mz", NameEditor::Result::Done},
      {"ZAndSpaceTypeRatherThanChoose", "", {{Key::Z}, {Key::Space}, {Key::Z}}, "Z Z",
       NameEditor::Result::Editing},
      {"BackspaceDeletesAWholeLetter", "Zoë", {{Key::Backspace}, {Key::Return}}, "Zo",
       NameEditor::Result::Done},
      {"TenLettersAtMost", "ABCDEFGHIJ", {{Key::K}, {Key::Digit1}, {Key::Return}}, "ABCDEFGHIJ",
       NameEditor::Result::Done},
      {"EscapeCancels", "Ana", {{Key::B}, {Key::Escape}}, "Anab", NameEditor::Result::Cancelled},
      // From OK (row 7, column 7): up to row 6, left to column 0 ("ê"), decide.
      {"ThePadChoosesAnAccentedLetter", "Jo",
       {{Key::Count, 4}, {Key::Count, 1}, {Key::Count, 1}, {Key::Count, 1}, {Key::Count, 1},
        {Key::Count, 1}, {Key::Count, 1}, {Key::Count, 1}, {Key::Count, 0, ButtonDecide}},
       "Joê", NameEditor::Result::Editing},
      {"ThePadsSecondButtonDeletesAndStartEnds", "Ana",
       {{Key::Count, 0, ButtonSecond}, {Key::Count, 0, ButtonPause}}, "An",
       NameEditor::Result::Done},
      {"DownWrapsFromOkToTheFirstRow", "",
       {{Key::Count, 8}, {Key::Count, 0, ButtonDecide}, {Key::Count, 8}, {Key::Count, 8},
        {Key::Count, 0, ButtonDecide}},
       "Hh", NameEditor::Result::Editing},
      {"DelOnTheCommandRowDeletes", "Ana",
       {{Key::Count, 1}, {Key::Count, 0, ButtonDecide}, {Key::Return}}, "A",
       NameEditor::Result::Editing},
      {"ABadStartingNameStartsEmpty", "a/b", {{Key::B}}, "B", NameEditor::Result::Editing},
  };
  for (const Case& c : Cases) {
    Editor e(c.start);
    EXPECT_EQ(e.run(c.presses), c.result) << c.name;
    EXPECT_EQ(e.editor.text(), c.text) << c.name;
  }
}

TEST(NameEditor, EveryCellOfTheAlphabetIsALetterANameMayHold) {
  int letters = 0;
  for (int row = 0; row + 1 < NameEditor::Rows; ++row) {
    for (int column = 0; column < NameEditor::Columns; ++column) {
      const std::string cell = NameEditor::cellText(column, row);
      if (cell.empty()) continue;
      ++letters;
      EXPECT_EQ(cell.size(), 1u) << row << "," << column;
      EXPECT_NE(cell, "?") << row << "," << column;
    }
  }
  EXPECT_EQ(letters, 4 * 13 + 13 + 25);  // A-Z, a-z, digits and three signs, 25 accented
}

}  // namespace
}  // namespace pelundario
