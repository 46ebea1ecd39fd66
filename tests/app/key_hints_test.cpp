// The key hints follow the keys in use: drawn at run time they are the
// pictures' own letters (the painted hints redrawn give the pictures back
// byte for byte), and after a rebinding the title's bottom line and the
// play screen's panel show the new keys.
#include "app/screens/key_hints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/run/headless_run.h"
#include "game_dir.h"
#include "platform/headless/headless_platform.h"

namespace pelundario::testing {
namespace {

constexpr int W = platform::ScreenWidth, H = platform::ScreenHeight;
const std::string Up{ArrowUpGlyph}, Down{ArrowDownGlyph}, Left{ArrowLeftGlyph},
    Right{ArrowRightGlyph};

std::vector<uint32_t> pixels(const Screen& s) {
  std::vector<uint32_t> out(s.backBuffer(), s.backBuffer() + W * H);
  for (uint32_t& p : out) p &= 0xFFFFFF;
  return out;
}

// Rows y0 .. y1-1, columns x0 .. x1-1 of a picture.
std::vector<uint32_t> part(const std::vector<uint32_t>& p, int x0, int y0, int x1, int y1) {
  std::vector<uint32_t> out;
  for (int y = y0; y < y1; ++y)
    out.insert(out.end(), p.begin() + y * W + x0, p.begin() + y * W + x1);
  return out;
}

// A screen with the built game's pictures, for drawing references.
struct Pictures {
  Pictures() : screen(display) {
    screen.createSurface();
    for (auto [slot, name] : {std::pair{TitleSlot, "title.bmp"}, {BackgroundSlot, "gamebg.bmp"}})
      EXPECT_TRUE(screen.loadImage(slot, dataDir() + "/img/" + name, false, KeyGreen));
    EXPECT_TRUE(screen.loadImage(HintSlot, dataDir() + "/img/hints.bmp", true, KeyGreen));
  }
  std::vector<uint32_t> picture(int slot) {
    screen.drawImage(slot, 0, 0);
    return pixels(screen);
  }
  platform::HeadlessPlatform display;
  Screen screen;
};

TEST(KeyHints, ThePaintedHintsRedrawnGiveThePicturesBack) {
  Pictures p;
  const std::vector<uint32_t> title = p.picture(TitleSlot);
  drawHintLine(p.screen, paintedTitleHint());
  EXPECT_TRUE(pixels(p.screen) == title) << "the title's bottom line is not the painted one";

  const std::vector<uint32_t> background = p.picture(BackgroundSlot);
  const HelpKeys painted = paintedHelpKeys();
  for (int row = 0; row < HelpKeyRows; ++row) drawHelpKey(p.screen, row, painted[row]);
  EXPECT_TRUE(pixels(p.screen) == background) << "the panel's keys are not the painted ones";
}

TEST(KeyHints, TextsFollowTheKeys) {
  KeyBindings keys = defaultKeyBindings();
  EXPECT_EQ(hintLine(titleHintItems(keys)), paintedTitleHint());
  EXPECT_EQ(changedTitleHint(keys), "");
  EXPECT_EQ(changedHelpKeys(keys), HelpKeys{});
  EXPECT_EQ(helpPanelKeys(keys), paintedHelpKeys());

  keys[static_cast<int>(Action::Up)] = {keyFromName("W"), NoKey};
  keys[static_cast<int>(Action::TurnCounterClockwise)] = {keyFromName("Keypad 0"), NoKey};
  keys[static_cast<int>(Action::Pause)] = {keyFromName("P"), keyFromName("Escape")};
  // Too wide with the title's gaps of four: they close up to two.
  EXPECT_EQ(changedTitleHint(keys), "W/" + Down + " SELECT  KP0  CHOOSE  F1  OPTIONS  F2  VERSUS");
  EXPECT_EQ(changedHelpKeys(keys), (HelpKeys{"", "", "KP0 X", "P"}));
  // A line too long for the strip closes up, then is cut.
  const std::string a(21, 'A'), b(21, 'B');
  EXPECT_EQ(hintLine({a, b, "CCCC"}), a + "  " + b + "  CCCC");
  const std::string cut = hintLine({std::string(60, 'A')});
  EXPECT_LE(lettersWidth(cut, LetterStyle::Hint), W - 16);
  EXPECT_EQ(cut.substr(cut.size() - 2), "..");
}

// A headless run with these keys, to the title and into a game.
struct RebindRun {
  explicit RebindRun(const KeyBindings& keys) {
    GameSettings settings;
    settings.settings.keys = keys;
    run = std::make_unique<HeadlessRun>(Replay{}, nullptr, GameFiles{}, nullptr, settings);
  }
  std::vector<uint32_t> titleAndPlay(std::vector<uint32_t>& play) {
    for (int i = 0; i < 10; ++i) run->runFrame(ReplayFrame{0, 0});
    std::vector<uint32_t> title = pixels(run->game().screen());
    run->runFrame(ReplayFrame{0, ButtonDecide});
    for (int i = 0; i < 10; ++i) run->runFrame(ReplayFrame{0, 0});
    EXPECT_EQ(run->game().flow().gameState, GameState::Playing);
    play = pixels(run->game().screen());
    return title;
  }
  std::unique_ptr<HeadlessRun> run;
};

TEST(KeyHints, ARebindingShowsOnTheTitleAndThePlayScreen) {
  GameDir dir;
  Pictures ref;
  const std::vector<uint32_t> title = ref.picture(TitleSlot);
  const std::vector<uint32_t> background = ref.picture(BackgroundSlot);

  // Left to X: the turn takes the left arrow in its place. Up to W.
  KeyBindings keys = defaultKeyBindings();
  ASSERT_TRUE(bindKey(keys, Action::Left, 0, keyFromName("X")));
  ASSERT_TRUE(bindKey(keys, Action::Up, 0, keyFromName("W")));
  RebindRun rebound(keys);
  std::vector<uint32_t> play;
  const std::vector<uint32_t> shownTitle = rebound.titleAndPlay(play);

  // The title: only its bottom line changed, to the keys in use.
  ref.screen.drawImage(TitleSlot, 0, 0);
  drawHintLine(ref.screen, "W/" + Down + " SELECT    Z  CHOOSE    F1  OPTIONS    F2  VERSUS");
  const std::vector<uint32_t> wantTitle = pixels(ref.screen);
  EXPECT_TRUE(part(shownTitle, 0, 0, W, 160) == part(title, 0, 0, W, 160));
  EXPECT_TRUE(part(shownTitle, 0, 322, W, 348) == part(wantTitle, 0, 322, W, 348));
  EXPECT_FALSE(part(shownTitle, 0, 322, W, 348) == part(title, 0, 322, W, 348));

  // The play screen's panel: move and turn rows show the new keys.
  ref.screen.drawImage(BackgroundSlot, 0, 0);
  drawHelpKey(ref.screen, 0, "X " + Right);
  drawHelpKey(ref.screen, 2, "Z " + Left);
  const std::vector<uint32_t> wantPanel = part(pixels(ref.screen), 340, 66, 570, 216);
  EXPECT_TRUE(part(play, 340, 66, 570, 216) == wantPanel);
  EXPECT_FALSE(part(play, 340, 66, 570, 216) == part(background, 340, 66, 570, 216));
}

TEST(KeyHints, DefaultKeysLeaveThePicturesAsPainted) {
  GameDir dir;
  Pictures ref;
  const std::vector<uint32_t> title = ref.picture(TitleSlot);
  const std::vector<uint32_t> background = ref.picture(BackgroundSlot);
  RebindRun plain(defaultKeyBindings());
  std::vector<uint32_t> play;
  const std::vector<uint32_t> shownTitle = plain.titleAndPlay(play);
  EXPECT_TRUE(part(shownTitle, 0, 322, W, 348) == part(title, 0, 322, W, 348));
  EXPECT_TRUE(part(play, 340, 66, 570, 216) == part(background, 340, 66, 570, 216));
}

}  // namespace
}  // namespace pelundario::testing
