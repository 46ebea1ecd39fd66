// The versus setup screen: who joins on which side, what starts the match
// and what goes back; and the way there from the title (F2, a pad's X or
// Y), which leaves the title's menu as it was.
#include "app/screens/versus_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_dir.h"
#include "game_driver.h"
#include "platform/net_address.h"
#include "support/null_display.h"

namespace pelundario::testing {
namespace {

using Kind = PlayerDevice::Kind;

// What one frame holds: each half's keys and each pad, by name.
struct Held {
  int leftMask = 0, leftButtons = 0;
  int rightMask = 0, rightButtons = 0;
  int pad = -1;  // the slot of a pad holding padButtons, -1: none
  uint32_t padButtons = 0;
  bool padBack = false;
};

DeviceReadings readingsOf(const Held& h) {
  DeviceReadings r;
  r.leftKeys.keyboardMask = h.leftMask;
  r.leftKeys.keyButtons = h.leftButtons;
  r.rightKeys.keyboardMask = h.rightMask;
  r.rightKeys.keyButtons = h.rightButtons;
  for (int slot = 0; slot < 2; ++slot) r.pads[slot].ok = true;  // two pads plugged in, idle
  if (h.pad >= 0) {
    r.pads[h.pad].ok = true;
    r.pads[h.pad].buttons = h.padButtons;
    r.pads[h.pad].back = h.padBack;
  }
  return r;
}

class SetupScreen : public ::testing::Test {
 protected:
  // Holds each frame's input for one frame, then lets go for one.
  VersusSetup::Outcome run(const std::vector<Held>& presses) {
    VersusSetup::Outcome last = VersusSetup::Outcome::Waiting;
    for (const Held& h : presses) {
      last = setup.step(readingsOf(h));
      if (last != VersusSetup::Outcome::Waiting) return last;
      last = setup.step(readingsOf({}));
      if (last != VersusSetup::Outcome::Waiting) return last;
    }
    return last;
  }

  test::NullDisplay display;
  Screen screen{display};
  VersusSetup setup{screen};
};

TEST_F(SetupScreen, EachDevicesFirstPressTakesTheNextFreeSide) {
  const struct {
    const char* what;
    std::vector<Held> presses;
    std::vector<PlayerDevice> sides;
    VersusSetup::Outcome outcome;
  } cases[] = {
      {"the two halves, right first",
       {{.rightMask = MaskLeft}, {.leftButtons = ButtonDecide}},
       {{Kind::RightKeys, 0}, {Kind::LeftKeys, 0}},
       VersusSetup::Outcome::Waiting},
      {"a second press of a joined device takes no side",
       {{.leftMask = MaskDown}, {.leftButtons = ButtonSecond}},
       {{Kind::LeftKeys, 0}},
       VersusSetup::Outcome::Waiting},
      {"a pad and a half",
       {{.pad = 1, .padButtons = 4}, {.rightButtons = ButtonSecond}},
       {{Kind::Pad, 1}, {Kind::RightKeys, 0}},
       VersusSetup::Outcome::Waiting},
      {"two pads, then a third device finds no side",
       {{.pad = 1, .padButtons = 2}, {.pad = 0, .padButtons = 4}, {.leftMask = MaskLeft}},
       {{Kind::Pad, 1}, {Kind::Pad, 0}},
       VersusSetup::Outcome::Waiting},
      {"both in, a joined player's turn key starts",
       {{.leftMask = MaskLeft}, {.rightMask = MaskRight}, {.rightButtons = ButtonDecide}},
       {{Kind::LeftKeys, 0}, {Kind::RightKeys, 0}},
       VersusSetup::Outcome::Start},
      {"a pad's A starts as well",
       {{.pad = 0, .padButtons = 8}, {.leftMask = MaskLeft}, {.pad = 0, .padButtons = 4}},
       {{Kind::Pad, 0}, {Kind::LeftKeys, 0}},
       VersusSetup::Outcome::Start},
      {"one side alone starts against the computer",
       {{.leftButtons = ButtonDecide}, {.leftButtons = ButtonDecide}},
       {{Kind::LeftKeys, 0}},
       VersusSetup::Outcome::Start},
      {"one side alone that chose a person starts nothing",
       {{.leftButtons = ButtonDecide}, {.leftMask = MaskDown}, {.leftButtons = ButtonDecide}},
       {{Kind::LeftKeys, 0}},
       VersusSetup::Outcome::Waiting},
      {"Escape goes back, and joins nobody",
       {{.rightButtons = ButtonPause}},
       {},
       VersusSetup::Outcome::Back},
      {"Tab goes back after a join",
       {{.rightMask = MaskUp}, {.leftButtons = ButtonPause}},
       {{Kind::RightKeys, 0}},
       VersusSetup::Outcome::Back},
      {"a pad's Back goes back", {{.pad = 1, .padBack = true}}, {}, VersusSetup::Outcome::Back},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setup.open(readingsOf({}));
    EXPECT_EQ(run(c.presses), c.outcome);
    ASSERT_EQ(setup.joined(), static_cast<int>(c.sides.size()));
    for (size_t s = 0; s < c.sides.size(); ++s) EXPECT_EQ(setup.sides()[s], c.sides[s]) << s;
  }
}

TEST_F(SetupScreen, WhatIsHeldAsItOpensIsNoPress) {
  // The pad's X that opened the screen is still down: letting it go and
  // pressing again is the join.
  Held x{.pad = 0};
  DeviceReadings opening = readingsOf(x);
  opening.pads[0].xy = true;
  setup.open(opening);
  EXPECT_EQ(setup.step(opening), VersusSetup::Outcome::Waiting);
  EXPECT_EQ(setup.joined(), 0);
  setup.step(readingsOf({}));
  setup.step(opening);
  ASSERT_EQ(setup.joined(), 1);
  EXPECT_EQ(setup.sides()[0], (PlayerDevice{Kind::Pad, 0}));
}

TEST_F(SetupScreen, ShowsWhoJoined) {
  EXPECT_EQ(VersusSetup::deviceName({Kind::LeftKeys, 0}), "KEYBOARD LEFT");
  EXPECT_EQ(VersusSetup::deviceName({Kind::Pad, 2}), "PAD 3");
}

// A player alone faces the computer at the settings' level unless they
// choose a person; the level moves within 1..5; a second player is the
// opponent.
TEST_F(SetupScreen, APlayerAloneChoosesTheComputerAndItsLevel) {
  setup.open(readingsOf({}), 4);
  EXPECT_EQ(setup.opponent(), Opponent::Computer);
  EXPECT_FALSE(setup.againstComputer()) << "nobody has joined";
  run({{.pad = 0, .padButtons = 4}});
  EXPECT_TRUE(setup.againstComputer());
  EXPECT_EQ(setup.computerLevel(), 4);
  // The pad's stick: right past the top, then left twice.
  const auto stick = [&](uint32_t x) {
    Held h{.pad = 0};
    DeviceReadings r = readingsOf(h);
    r.pads[0].x = x;
    setup.step(r);
    setup.step(readingsOf({}));
  };
  stick(0xFFFF);
  stick(0xFFFF);
  EXPECT_EQ(setup.computerLevel(), 5);
  stick(0);
  stick(0);
  EXPECT_EQ(setup.computerLevel(), 3);
  run({{.leftMask = MaskLeft}});  // a key of the other half: not joined, no level
  EXPECT_EQ(setup.joined(), 2);
  EXPECT_EQ(setup.opponent(), Opponent::Person);
  EXPECT_FALSE(setup.againstComputer());
  EXPECT_EQ(setup.computerLevel(), 3);
  setup.open(readingsOf({}), 9);
  EXPECT_EQ(setup.computerLevel(), 5);
  run({{.rightButtons = ButtonSecond}, {.rightMask = MaskUp}});
  EXPECT_EQ(setup.opponent(), Opponent::Person);
  run({{.rightMask = MaskRight}});
  EXPECT_EQ(setup.computerLevel(), 5) << "no level while a person is chosen";
}

// ---- From the title ---------------------------------------------------------

class VersusEntry : public ::testing::Test {
 protected:
  GameDir dir_;
};

TEST_F(VersusEntry, F2OpensTheSetupAndEscapeComesBackToTheSameRow) {
  GameDriver d;
  d.toTitle();
  d.tap(MaskDown);
  d.tap(MaskDown);
  ASSERT_EQ(d.flow().selectedMode, 2);
  d.run().runFrame(ReplayFrame{0, 0, platform::Key::F2});
  d.hold(2, 0, 0);
  ASSERT_EQ(d.state(), GameState::VersusSetup);
  // The menu keys do nothing to the title's row meanwhile.
  d.tap(MaskDown);
  d.tap(MaskUp);
  d.press(ButtonPause);
  d.hold(1, 0, 0);
  EXPECT_EQ(d.state(), GameState::Title);
  EXPECT_EQ(d.flow().selectedMode, 2);
  // A Down on the last row still does nothing: there is no versus row.
  d.tap(MaskDown);
  d.tap(MaskDown);
  d.tap(MaskDown);
  EXPECT_EQ(d.flow().selectedMode, MenuLastRow);
}

// A player alone joins and starts: the computer at the settings' level
// plays the right board, and the level chosen becomes the setting.
TEST_F(VersusEntry, APlayerAloneStartsAMatchAgainstTheComputer) {
  GameDriver d;
  d.toTitle();
  d.run().runFrame(ReplayFrame{0, 0, platform::Key::F2});
  d.hold(2, 0, 0);
  ASSERT_EQ(d.state(), GameState::VersusSetup);
  d.press(ButtonDecide);  // joins
  d.tap(MaskRight);       // level 4
  d.press(ButtonDecide);  // starts
  d.hold(2, 0, 0);
  ASSERT_EQ(d.state(), GameState::VersusCountIn);
  EXPECT_EQ(d.game().computerOpponent(), 4);
  EXPECT_EQ(d.game().settings().computerLevel, 4);
  // Nothing held on the left; the computer clears lines on the right.
  ASSERT_TRUE(d.runUntil([&] { return d.game().versus().board(1).puzzle.match().vars().eatCount > 0; },
                         60 * 60 * 2));
  EXPECT_EQ(d.game().versus().board(0).puzzle.match().vars().eatCount, 0);
}

TEST_F(VersusEntry, TheOptionsKeyOnTheSetupOpensNothing) {
  GameDriver d;
  d.toTitle();
  d.run().runFrame(ReplayFrame{0, 0, platform::Key::F2});
  d.hold(2, 0, 0);
  ASSERT_EQ(d.state(), GameState::VersusSetup);
  d.run().runFrame(ReplayFrame{0, 0, platform::Key::F1});
  d.hold(2, 0, 0);
  EXPECT_EQ(d.state(), GameState::VersusSetup);
  EXPECT_FALSE(d.game().screens().options().isOpen());
}

}  // namespace
}  // namespace pelundario::testing

namespace pelundario::testing {
namespace {

// A recorded versus run that goes through the setup: the two columns join
// as the keyboard's halves, the left column's turn key starts the match,
// and each column then steers its own board.
TEST_F(VersusEntry, AVersusReplayThroughTheSetupJoinsByColumnsAndSteersEachBoard) {
  const std::string text =
      "versus\nsetup\n"
      "20 0 0 0 0\n"
      "1 0 0 1 0\n5 0 0 0 0\n"  // the right column's press: it takes the left side
      "1 1 0 0 0\n5 0 0 0 0\n"  // the left column's: the right side
      "1 0 0 0 4\n"             // a joined turn key starts
      "180 0 0 0 0\n"           // the count-in and the first pair
      "1 1 0 2 0\n1 0 0 0 0\n1 1 0 2 0\n1 0 0 0 0\n";
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse(text, replay, error)) << error;
  ASSERT_TRUE(replay.throughSetup());
  EXPECT_EQ(replay.serialize().rfind("versus\nsetup\n", 0), 0u) << "written back as read";

  HeadlessRun run(replay);
  uint64_t setupFrames = 0;
  GameState last = GameState::Loading;
  while (run.framesRun() < replay.length()) {
    run.runFrame();
    last = run.game().flow().gameState;
    setupFrames += last == GameState::VersusSetup;
    if (run.framesRun() == 40) {
      EXPECT_EQ(run.game().screens().versusSetup().joined(), 2);
    }
  }
  EXPECT_GT(setupFrames, 20u);
  ASSERT_TRUE(isVersusState(last)) << static_cast<int>(last);
  const std::array<PlayerDevice, 2> sides = run.game().screens().versusSetup().sides();
  EXPECT_EQ(sides[0].kind, PlayerDevice::Kind::RightKeys);
  EXPECT_EQ(sides[1].kind, PlayerDevice::Kind::LeftKeys);
  // Column one steers the left board left, column two the right one right.
  const int left = run.game().versus().board(0).puzzle.match().vars().pivotColumn;
  const int right = run.game().versus().board(1).puzzle.match().vars().pivotColumn;
  EXPECT_EQ(left, SpawnColumn - 2);
  EXPECT_EQ(right, SpawnColumn + 2);
}

TEST(VersusReplay, SetupComesRightAfterVersusOrNotAtAll) {
  for (const char* text : {"setup\nversus\n5 0 0 0 0\n", "versus\n5 0 0 0 0\nsetup\n",
                           "5 0 0\nsetup\n", "versus\nsetup\nsetup\n"}) {
    Replay replay;
    std::string error;
    EXPECT_FALSE(Replay::parse(text, replay, error)) << text;
    EXPECT_NE(error.find("setup"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace pelundario::testing

// ---- Online play from the setup ---------------------------------------------

namespace pelundario::testing {
namespace {

using platform::Key;

class OnlineSetup : public SetupScreen {
 protected:
  // The right half joins alone and walks Down to the row wanted.
  void joinAndGoTo(Opponent row, OnlineOffer offer = OnlineOffer::Offered) {
    setup.setOnlineOffer(offer);
    setup.open(readingsOf({}));
    run({{.rightButtons = ButtonSecond}});
    while (setup.opponent() != row) run({{.rightMask = MaskDown}});
  }
  // Types each key for one frame, then lets go for one.
  VersusSetup::Outcome type(std::initializer_list<TypedKey> keys) {
    VersusSetup::Outcome last = VersusSetup::Outcome::Waiting;
    for (const TypedKey& k : keys) {
      last = setup.step(readingsOf({}), k);
      if (last != VersusSetup::Outcome::Waiting) return last;
      setup.step(readingsOf({}));
    }
    return last;
  }
  // Opens the address entry: the turn key on the join row, held a frame
  // more, as the keyboard would give it, then let go.
  void openEntry() {
    joinAndGoTo(Opponent::OnlineJoin);
    setup.step(readingsOf({.rightButtons = ButtonDecide}), {Key::Z});
    setup.step(readingsOf({.rightButtons = ButtonDecide}), {Key::Z});
    setup.step(readingsOf({}));
  }
};

// Down goes through the four rows and round; Up the other way; the turn key
// on the host row asks to host, on the join row opens the address entry.
// Without online play the two offline rows switch as they always did.
TEST_F(OnlineSetup, APlayerAloneChoosesHostOrJoinBelowTheComputer) {
  joinAndGoTo(Opponent::Computer);
  const Opponent downs[] = {Opponent::OnlineHost, Opponent::OnlineJoin, Opponent::Person,
                            Opponent::Computer};
  for (Opponent next : downs) {
    run({{.rightMask = MaskDown}});
    EXPECT_EQ(setup.opponent(), next);
  }
  run({{.rightMask = MaskUp}});
  EXPECT_EQ(setup.opponent(), Opponent::Person);
  run({{.rightMask = MaskUp}});
  EXPECT_EQ(setup.opponent(), Opponent::OnlineJoin);
  EXPECT_FALSE(setup.againstComputer());
  run({{.rightMask = MaskUp}});
  EXPECT_EQ(run({{.rightButtons = ButtonDecide}}), VersusSetup::Outcome::Host);
  EXPECT_EQ(setup.aloneDevice(), (PlayerDevice{Kind::RightKeys, 0}));

  for (OnlineOffer offer : {OnlineOffer::Unsaid, OnlineOffer::NeedsDesktop, OnlineOffer::NotBuilt}) {
    joinAndGoTo(Opponent::Computer, offer);
    run({{.rightMask = MaskDown}});
    EXPECT_EQ(setup.opponent(), Opponent::Person);
    run({{.rightMask = MaskDown}});
    EXPECT_EQ(setup.opponent(), Opponent::Computer);
  }
  // Two players: no online choice, the turn key starts their match.
  joinAndGoTo(Opponent::OnlineHost);
  run({{.leftButtons = ButtonSecond}});
  EXPECT_EQ(setup.opponent(), Opponent::Person);
  EXPECT_EQ(run({{.leftButtons = ButtonDecide}}), VersusSetup::Outcome::Start);
}

// What typing makes of the address: keys by their meaning, the colon from
// Semicolon or Shift with Period, Backspace, and a key held over several
// frames typing once.
TEST_F(OnlineSetup, TheAddressIsTypedKeyByKey) {
  const struct {
    const char* what;
    std::vector<TypedKey> keys;
    const char* text;
  } cases[] = {
      {"letters come small, digits and dots as they are",
       {{Key::H}, {Key::O}, {Key::S}, {Key::T}, {Key::Minus}, {Key::Digit2}, {Key::Period}, {Key::L}},
       "host-2.l"},
      {"the keypad's digits, dot and minus",
       {{Key::Keypad1}, {Key::KeypadPeriod}, {Key::Keypad9}, {Key::KeypadMinus}}, "1.9-"},
      {"a colon from Semicolon, or from Shift and Period",
       {{Key::A}, {Key::Semicolon}, {Key::Digit7}, {Key::Period, true}, {Key::Digit1}}, "a:7:1"},
      {"Backspace takes the last one back, and nothing from nothing",
       {{Key::Backspace}, {Key::X}, {Key::Y}, {Key::Backspace}, {Key::Z}}, "xz"},
      {"keys that type nothing", {{Key::Space}, {Key::Comma}, {Key::Slash}, {Key::Tab}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openEntry();
    ASSERT_TRUE(setup.enteringAddress());
    EXPECT_EQ(setup.address(), "") << "the turn key that opened the panel typed";
    for (const TypedKey& k : c.keys) {
      setup.step(readingsOf({}), k);
      setup.step(readingsOf({}), k);  // still held: no second letter
      setup.step(readingsOf({}));
    }
    EXPECT_EQ(setup.address(), c.text);
  }
  // No longer than an address can be.
  openEntry();
  for (size_t i = 0; i < platform::MaxHostAddressLength + 5; ++i) type({{Key::Digit1}});
  EXPECT_EQ(setup.address().size(), platform::MaxHostAddressLength);
}

// Return joins a good address; a bad one says so on the panel and stays;
// Escape goes back to the setup, where the player is still alone on the
// join row; the host's answer is the caller's to tell.
TEST_F(OnlineSetup, ReturnJoinsAGoodAddressAndABadOneStays) {
  openEntry();
  EXPECT_EQ(type({{Key::Return}}), VersusSetup::Outcome::Waiting) << "an empty address";
  EXPECT_TRUE(setup.enteringAddress());
  EXPECT_EQ(setup.message(), "THAT IS NO HOST OR HOST:PORT");
  for (Key k : {Key::H, Key::Semicolon, Key::Digit0}) type({{k}});  // "h:0": port 0
  EXPECT_EQ(setup.message(), "") << "typing clears the message";
  EXPECT_EQ(type({{Key::KeypadEnter}}), VersusSetup::Outcome::Waiting);
  EXPECT_EQ(setup.message(), "THAT IS NO HOST OR HOST:PORT");
  type({{Key::Backspace}});
  for (Key k : {Key::Digit7, Key::Digit6, Key::Digit5, Key::Digit0}) type({{k}});
  EXPECT_EQ(type({{Key::Return}}), VersusSetup::Outcome::Join);
  EXPECT_EQ(setup.address(), "h:7650");
  setup.showMessage(VersusSetup::SetupMessage::UnknownHost);
  EXPECT_TRUE(setup.enteringAddress());
  EXPECT_EQ(setup.message(), "UNKNOWN HOST");
  // Escape is the right half's pause key too: held over frames, it closes
  // the panel and is no Escape of the setup behind it.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(setup.step(readingsOf({.rightButtons = ButtonPause}), {Key::Escape}),
              VersusSetup::Outcome::Waiting);
  }
  EXPECT_FALSE(setup.enteringAddress());
  EXPECT_EQ(setup.joined(), 1);
  EXPECT_EQ(setup.opponent(), Opponent::OnlineJoin);
}

// The recent hosts: the newest fills the field as the panel opens, Up and
// Down go through them round and round, typing over one starts afresh and
// Backspace edits it; a pad chooses with its stick and joins with A.
TEST_F(OnlineSetup, TheRecentHostsFillTheField) {
  setup.setRecentHosts({"alpha", "beta:7000", "10.0.0.3"});
  openEntry();
  EXPECT_EQ(setup.address(), "alpha");
  const struct {
    Key key;
    const char* text;
  } steps[] = {{Key::Down, "beta:7000"}, {Key::Down, "10.0.0.3"}, {Key::Down, "alpha"},
               {Key::Up, "10.0.0.3"},    {Key::Backspace, "10.0.0."}, {Key::Up, "10.0.0.3"},
               {Key::Digit5, "5"}};
  for (const auto& s : steps) {
    type({{s.key}});
    EXPECT_EQ(setup.address(), s.text);
  }
  // A pad alone, on the join row.
  setup.setOnlineOffer(OnlineOffer::Offered);
  setup.open(readingsOf({}));
  run({{.pad = 1, .padButtons = 4}});
  const auto stick = [&](uint32_t y) {
    DeviceReadings r = readingsOf({.pad = 1});
    r.pads[1].y = y;
    setup.step(r);
    setup.step(readingsOf({}));
  };
  while (setup.opponent() != Opponent::OnlineJoin) stick(0xFFFF);
  run({{.pad = 1, .padButtons = 4}});
  ASSERT_TRUE(setup.enteringAddress());
  stick(0xFFFF);
  EXPECT_EQ(setup.address(), "beta:7000");
  EXPECT_EQ(run({{.pad = 1, .padButtons = 4}}), VersusSetup::Outcome::Join);
  EXPECT_EQ(setup.aloneDevice(), (PlayerDevice{Kind::Pad, 1}));
  setup.step(readingsOf({}));
  run({{.pad = 1, .padBack = true}});
  EXPECT_FALSE(setup.enteringAddress());
}

}  // namespace
}  // namespace pelundario::testing

namespace pelundario::testing {
namespace {

// Links that open nothing: enough for the rows to be offered.
class NoLinks : public NetLinks {
 public:
  std::unique_ptr<NetTransport> host(uint16_t, std::string&) override { return nullptr; }
  std::unique_ptr<NetTransport> join(const std::string&, uint16_t, std::string&) override {
    return nullptr;
  }
  std::vector<std::string> localAddresses() override { return {}; }
};

// The setup screen of a whole game as the offer draws it, after the
// presses given (one frame each, then one with nothing held).
std::vector<uint32_t> drawnWith(OnlineOffer offer, const std::vector<ReplayFrame>& presses) {
  NoLinks links;
  HeadlessRun run(Replay{}, nullptr, {}, nullptr, {}, &links);
  run.game().offerOnline(offer);
  for (int i = 0; i < 4; ++i) run.runFrame(ReplayFrame{});
  run.runFrame(ReplayFrame{0, 0, platform::Key::F2});
  for (int i = 0; i < 2; ++i) run.runFrame(ReplayFrame{});
  EXPECT_EQ(run.game().flow().gameState, GameState::VersusSetup);
  for (const ReplayFrame& f : presses) {
    run.runFrame(f);
    run.runFrame(ReplayFrame{});
  }
  const uint32_t* pixels = run.game().screen().backBuffer();
  return std::vector<uint32_t>(pixels, pixels + 640 * 360);
}

// Nobody joined: every offer draws the screen as it always was (two players
// see no online row either: those are drawn for a player alone). A player
// alone sees the two rows, or the line that says there is no
// online play, below the computer's row, and nothing else changed.
TEST(OnlineSetupLook, OnlyAPlayerAloneSeesTheOnlineRowsOrTheirNote) {
  GameDir dir;
  // Given frames play the right half of the keyboard.
  const std::vector<ReplayFrame> nobody{}, alone{{0, ButtonSecond}};
  for (OnlineOffer offer : {OnlineOffer::Offered, OnlineOffer::NeedsDesktop, OnlineOffer::NotBuilt}) {
    EXPECT_EQ(drawnWith(offer, nobody), drawnWith(OnlineOffer::Unsaid, nobody));
    const std::vector<uint32_t> plain = drawnWith(OnlineOffer::Unsaid, alone);
    const std::vector<uint32_t> shown = drawnWith(offer, alone);
    int changedAbove = 0, changedRows = 0;
    for (int y = 0; y < 360; ++y) {
      for (int x = 0; x < 640; ++x) {
        if (plain[y * 640 + x] == shown[y * 640 + x]) continue;
        (y >= 240 && y < 282 ? changedRows : changedAbove) += 1;
      }
    }
    EXPECT_GT(changedRows, 0) << "nothing drawn where the online rows go";
    if (offer != OnlineOffer::Offered) {
      EXPECT_EQ(changedAbove, 0) << "a note changes nothing but its line";
    }
  }
  EXPECT_NE(drawnWith(OnlineOffer::NeedsDesktop, alone), drawnWith(OnlineOffer::NotBuilt, alone));
  // Offered without the platform's links: a build without online play.
  HeadlessRun bare{Replay{}};
  bare.game().offerOnline(OnlineOffer::Offered);
  EXPECT_EQ(bare.game().screens().versusSetup().onlineOffer(), OnlineOffer::NotBuilt);
}

}  // namespace
}  // namespace pelundario::testing
