// The options screen's layout, from the boxes its drawing reports: on every
// page, with the longest keys and pad names, no two texts touch, rows stand
// at least 20 px apart, every label and value keeps to its column, and no
// pixel of text lies outside the boxes reported (so the boxes tell the truth).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/screens/key_hints.h"
#include "app/screens/options_screen.h"
#include "game_dir.h"
#include "input/input_state.h"
#include "platform/headless/headless_platform.h"

namespace pelundario::testing {
namespace {

namespace L = options_layout;
using Part = OptionsScreen::Part;

// Stands in for the program behind the options screen. The tests write settings_, pad and catalog_
// directly between pages, and the player's name is read out of settings_, so replacing the
// settings replaces the name as well. Saving and quitting do nothing, so no command can end the
// walk through the rows.
class Host final : public OptionsHost {
 public:
  const Settings& settings() const override { return settings_; }
  void applySettings(const Settings& s) override { settings_ = s; }
  void saveSettings() override {}
  void quit() override {}
  std::string padName() override { return pad; }
  const Catalog& catalog() const override { return catalog_; }
  std::string playerName() const override { return settings_.playerName; }
  Settings settings_;
  std::string pad;
  Catalog catalog_;
};

// The right and bottom edges are exclusive: a box with x 10 and right() 15 holds columns 10 to 14.
bool inside(const TextBox& b, int x, int y) {
  return x >= b.x && x < b.right() && y >= b.y && y < b.bottom();
}

// A gap of at least one pixel between them, one way or the other.
bool apart(const TextBox& a, const TextBox& b) {
  // The comparison is strict because right() is already one past the last column: after a box with
  // right() 20, the next may start at 21, which leaves column 20 empty. Clearing one axis is
  // enough, so texts on different rows may share columns.
  return a.right() < b.x || b.right() < a.x || a.bottom() < b.y || b.bottom() < a.y;
}

std::string describe(const OptionsScreen::DrawnText& t) {
  return "part " + std::to_string(static_cast<int>(t.part)) + " row " + std::to_string(t.row) +
         " at " + std::to_string(t.box.x) + "," + std::to_string(t.box.y) + " " +
         std::to_string(t.box.width) + "x" + std::to_string(t.box.height);
}

class OptionsLayout : public ::testing::Test {
 protected:
  OptionsLayout() : screen_(display_), options_(screen_, host_) {
    screen_.createSurface();
    const std::string data = dataDir();
    EXPECT_TRUE(screen_.loadImage(TitleSlot, data + "/img/title.bmp", false, KeyGreen));
    EXPECT_TRUE(screen_.loadImage(HintSlot, data + "/img/hints.bmp", true, KeyGreen));
  }

  // Runs one step of the screen. The last input moves into the previous fields first, so that a
  // new press can be told from a held one; callers therefore follow a press with a neutral frame
  // before pressing the same direction again.
  void frame(DirectionCode direction, int32_t buttons, platform::Key key = platform::Key::Count) {
    input_.previousDirection = input_.direction;
    input_.previousButtons = input_.buttons;
    input_.direction = direction;
    input_.buttons = buttons;
    ShellInput shell;
    shell.firstKey = key;
    options_.step(input_, shell);
  }

  // Every check, on the picture as it stands.
  void expectTidy(const std::string& where) {
    // This reads the texts reported by the latest drawing, so call it after open() or frame(). A
    // failed ASSERT leaves only this helper, and the calling test goes on to its next row.
    const auto& drawn = options_.drawn();
    ASSERT_FALSE(drawn.empty()) << where;
    // Far enough above the screen for the first label to pass the spacing check. The difference is
    // signed, so labels must also be reported from top to bottom.
    int lastLabelY = -1000;
    for (size_t i = 0; i < drawn.size(); ++i) {
      const auto& t = drawn[i];
      const TextBox& b = t.box;
      // The key hints stand outside the panel, in their own band from y 323 to 347, so the panel's
      // limits do not apply to them.
      if (t.part == Part::Keys) {
        EXPECT_GE(b.x, 0) << where << describe(t);
        EXPECT_LE(b.right(), platform::ScreenWidth) << where << describe(t);
        EXPECT_GE(b.y, 323) << where << describe(t);
        EXPECT_LE(b.bottom(), 347) << where << describe(t);
      } else {
        // Inside the panel's inner frame.
        EXPECT_GE(b.x, L::PanelX + 3) << where << describe(t);
        EXPECT_LE(b.right(), L::PanelX + L::PanelWidth - 3) << where << describe(t);
        EXPECT_GE(b.y, L::PanelY + 3) << where << describe(t);
        EXPECT_LE(b.bottom(), L::PanelY + L::PanelHeight - 3) << where << describe(t);
      }
      if (t.part == Part::Label) {
        EXPECT_GE(b.x, L::LabelX - 1) << where << describe(t);
        EXPECT_LE(b.right(), L::LabelRight + 1) << where << describe(t);
        EXPECT_GE(b.y - lastLabelY, 20) << where << describe(t);
        lastLabelY = b.y;
      }
      if (t.part == Part::Value) {
        EXPECT_GE(b.x, L::ValueX - 1) << where << describe(t);
        EXPECT_LE(b.right(), L::ValueRight) << where << describe(t);
      }
      // Starting at i + 1 tests each pair once, which is enough because apart() gives the same
      // answer either way round. Hints, labels and values are all compared with one another.
      for (size_t j = i + 1; j < drawn.size(); ++j) {
        EXPECT_TRUE(apart(b, drawn[j].box))
            << where << describe(t) << " touches " << describe(drawn[j]);
      }
    }
    // Every lit pixel inside the panel is a reported text's, or the panel's
    // own: its fill, the highlight bar, the frame and the rule above the help.
    const uint32_t fill = letters::panelColour(PanelColour::Fill);
    const uint32_t bar = letters::panelColour(PanelColour::Highlight);
    int stray = 0;
    for (int y = L::PanelY + 3; y < L::PanelY + L::PanelHeight - 3; ++y) {
      if (y == L::HelpLineTop) continue;
      for (int x = L::PanelX + 3; x < L::PanelX + L::PanelWidth - 3; ++x) {
        // Only the low 24 bits are compared, so whatever the top byte of a pixel holds cannot make
        // plain fill look like text.
        const uint32_t p = screen_.pixel(x, y) & 0xFFFFFF;
        if (p == fill || p == bar) continue;
        bool covered = false;
        for (const auto& t : drawn) covered = covered || inside(t.box, x, y);
        // The count rises only for uncovered pixels, and only the first three are reported, so one
        // misplaced text does not bury the log under hundreds of failures.
        if (!covered && ++stray <= 3)
          ADD_FAILURE() << where << " stray pixel at " << x << "," << y << ": " << std::hex << p
                        << " fill " << fill;
      }
    }
  }

  // Members are built in the order declared: screen_ needs display_, and options_ needs both
  // screen_ and host_. Keep this order when adding members.
  platform::HeadlessPlatform display_;
  Screen screen_;
  Host host_;
  OptionsScreen options_;
  FrameInput input_;
};

TEST_F(OptionsLayout, EveryPageIsTidyWithTheLongestValues) {
  struct Case {
    const char* what;
    const char* pad;
    const char* first;   // every action's first key
    const char* second;  // and its second
  };
  const Case cases[] = {
      {"defaults", "", nullptr, nullptr},
      {"long names", "Sony Interactive Entertainment Wireless Controller", "Right Shift",
       "Keypad Period"},
  };
  for (const Case& c : cases) {
    host_.settings_ = Settings{};
    host_.pad = c.pad;
    // A null first key keeps the bindings of a fresh Settings.
    if (c.first != nullptr) {
      for (auto& slots : host_.settings_.keys) slots = {NoKey, NoKey};
      // Distinct keys, the longest of their kind.
      const char* names[][2] = {{"Right Shift", "Keypad Period"}, {"Left Shift", "Keypad Enter"},
                                {"Right Ctrl", "Keypad Minus"},   {"Left Ctrl", "Page Down"},
                                {"Right Alt", "Backspace"},       {"Left Alt", "Semicolon"},
                                {"Return", "Keypad Plus"}};
      // The table is indexed by action, so it must have at least ActionCount rows; a new action
      // needs a new pair of names here.
      for (int a = 0; a < ActionCount; ++a)
        host_.settings_.keys[a] = {keyFromName(names[a][0]), keyFromName(names[a][1])};
    }
    options_.open();
    for (int r = 0; r < optionRowCount(); ++r) {
      const std::string where = std::string(c.what) + ", row " + optionRow(r).label + ": ";
      // The walk counts on each Down press moving exactly one row from the top. Without this check
      // a skipped row would go untested and failures would name the wrong one.
      ASSERT_EQ(options_.row(), r);
      expectTidy(where);
      if (optionRow(r).kind == OptionKind::Keys) {
        // The second key marked, then waiting for a key to bind.
        frame(DirectionCode::Right, 0);
        expectTidy(where + "second key ");
        // Z arrives in the same frame as the press that starts the binding, and the screen must
        // still be waiting afterwards: a key that comes with the press is not taken as the new
        // binding.
        frame(DirectionCode::None, ButtonDecide, platform::Key::Z);
        ASSERT_TRUE(options_.capturing());
        expectTidy(where + "binding ");
        frame(DirectionCode::None, 0);
        frame(DirectionCode::None, 0, platform::Key::Escape);
        ASSERT_FALSE(options_.capturing());
      }
      frame(DirectionCode::Down, 0);
      frame(DirectionCode::None, 0);
    }
  }
}

// Every language the build makes, with the longest name and every choice of
// language shown: every page as tidy as in English, and no label, help line,
// tab or value cut short to fit.
TEST_F(OptionsLayout, EveryPageIsTidyInEveryLanguage) {
  // The empty entry loads no catalogue and so tests the texts as written in the source. A list
  // "de,fr" gives three rounds: "", "de" and "fr".
  std::vector<std::string> languages{""};
  std::stringstream list(PELUNDARIO_LANGUAGES);
  for (std::string lang; std::getline(list, lang, ',');) languages.push_back(lang);
  // Guards against an empty or shortened build list, with which the loop would pass after testing
  // hardly anything.
  ASSERT_GT(languages.size(), 5u);
  for (const std::string& lang : languages) {
    // A fresh catalogue each round keeps one language's texts from lingering into the next.
    host_.catalog_ = Catalog{};
    if (!lang.empty()) {
      std::string error;
      ASSERT_TRUE(
          host_.catalog_.load(dataDir() + "/locale/" + lang + "/LC_MESSAGES/pelundario.mo", error))
          << error;
    }
    const Catalog& c = host_.catalog_;
    // Fitting a text that already fits returns it unchanged. The check is needed beside
    // expectTidy(), which sees only what was drawn and would accept a shortened text.
    const auto uncut = [](const std::string& text, LetterStyle style, int width) {
      return fittedLetters(text, style, width) == text;
    };
    int tabs = 0;
    for (int r = 0; r < optionRowCount(); ++r) {
      const OptionRow& row = optionRow(r);
      // Counts a tab wherever the group's name changes, so groups A, A, B make two. This relies on
      // each group's rows standing together, which EveryRowIsComplete checks.
      if (r == 0 || std::string_view(row.group) != optionRow(r - 1).group) ++tabs;
      EXPECT_TRUE(uncut(c.tr(row.label), LetterStyle::Label, L::LabelRight - L::LabelX))
          << lang << ": " << c.tr(row.label);
      EXPECT_TRUE(uncut(c.tr(row.help), LetterStyle::Hint, L::PanelWidth - 32))
          << lang << ": " << c.tr(row.help);
    }
    // A second loop, because the width of a tab depends on the finished count. Tabs share the
    // panel equally: were it 416 wide with four tabs, each would get 100, leaving 88 for the name.
    for (int r = 0; r < optionRowCount(); ++r) {
      EXPECT_LE(lettersWidth(c.tr(optionRow(r).group), LetterStyle::Note) + 12,
                (L::PanelWidth - 16) / tabs)
          << lang << ": " << c.tr(optionRow(r).group);
    }
    for (const std::string& choice : languageChoices()) {
      EXPECT_TRUE(
          uncut(languageShown(choice, host_), LetterStyle::Hint, L::ValueRight - L::ValueX - 2));
    }
    for (const char* value : {"ON", "OFF", "AUTO", "NONE", "PRESS A KEY"}) {
      EXPECT_TRUE(uncut(c.tr(value), LetterStyle::Hint, L::ValueRight - L::ValueX - 2))
          << lang << ": " << c.tr(value);
    }
    host_.settings_ = Settings{};
    host_.settings_.playerName = "WWWWWWWWWW";
    options_.open();
    for (int r = 0; r < optionRowCount(); ++r) {
      expectTidy(lang + ", row " + optionRow(r).label + ": ");
      frame(DirectionCode::Down, 0);
      frame(DirectionCode::None, 0);
    }
  }
}

TEST(OptionsRows, EveryRowIsComplete) {
  for (int r = 0; r < optionRowCount(); ++r) {
    const OptionRow& row = optionRow(r);
    SCOPED_TRACE(row.label);
    // One lookup cannot return two indexes, so if two rows had the same id at least one of them
    // would fail here.
    EXPECT_EQ(optionIndex(row.id), r) << "two rows share an id";
    EXPECT_LE(lettersWidth(row.help, LetterStyle::Hint), L::PanelWidth - 32) << "help too long";
    EXPECT_LE(lettersWidth(row.label, LetterStyle::Label), L::LabelRight - L::LabelX);
    switch (row.kind) {
      case OptionKind::Value:
      case OptionKind::Switch:
        EXPECT_NE(row.step, nullptr);
        // Rows that can be changed need a step and also a value to show; Show rows need only the
        // value.
        [[fallthrough]];
      case OptionKind::Show:
        EXPECT_NE(row.value, nullptr);
        break;
      case OptionKind::Keys:
        EXPECT_LT(static_cast<int>(row.action), ActionCount);
        break;
      case OptionKind::Command:
        EXPECT_NE(row.command, OptionCommand::None);
        break;
    }
    // A group's rows stand together: its name never comes back later.
    for (int later = r + 2; later < optionRowCount(); ++later) {
      // Looks for a return to this row's group after another one. With groups A, B, A, row 0 meets
      // row 2: the row before it is B, so finding A again fails. The views compare the letters,
      // not the pointers.
      if (std::string_view(optionRow(later - 1).group) != row.group) {
        EXPECT_NE(std::string_view(optionRow(later).group), row.group);
      }
    }
  }
}

TEST(KeyCaps, NamesAreShortAsOnTheCaps) {
  const struct {
    const char* name;
    const char* cap;
  } cases[] = {
      {"Keypad 4", "KP4"},       {"Left", "\x03"},      {"Space", "SPACE"}, {"Escape", "ESC"},
      {"Right Shift", "RSHIFT"}, {"Page Down", "PGDN"}, {"Comma", ","},     {"Q", "Q"}};
  for (const auto& c : cases) EXPECT_EQ(keyCapName(keyFromName(c.name)), c.cap) << c.name;
  // Goes through every named key, so a newly added one with a long cap fails here; RSHIFT, at six
  // characters, just fits.
  for (int k = 1; k <= keyNameCount(); ++k) {
    EXPECT_LE(keyCapName(static_cast<KeyCode>(k)).size(), 6u) << keyName(static_cast<KeyCode>(k));
  }
}

}  // namespace
}  // namespace pelundario::testing
