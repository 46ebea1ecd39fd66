// The options screen through whole headless runs driven by replay text: it
// opens from the title with F1, changes what its rows say, binds keys,
// writes the settings file when it is left, and gives the title back on the
// row it stood on with its song still playing. Also the shell's other
// controls: M mutes, the window's focus mutes in the background, and a pad
// pulled out during play pauses it.
#include "app/screens/options_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/run/headless_run.h"
#include "game_dir.h"
#include "game_driver.h"
#include "input/input_state.h"
#include "platform/headless/headless_platform.h"

namespace pelundario::testing {
namespace {

// To the title, cursor down to row 1, then F1.
constexpr const char* ToOptions =
    "4 0 0\n"
    "1 8 0\n1 0 0\n"
    "1 0 0 key=F1\n1 0 0\n";
// One press of a direction or a button, then a released frame.
std::string press(int mask, int buttons, const char* key = nullptr) {
  std::string line = "1 " + std::to_string(mask) + " " + std::to_string(buttons);
  if (key != nullptr) line += std::string(" key=") + key;
  return line + "\n1 0 0\n";
}
std::string repeat(int times, const std::string& text) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

class OptionsScreenRun : public ::testing::Test {
 protected:
  // Runs the replay text with a settings file in the test's folder,
  // recording the run to record when one is named.
  void run(const std::string& text, const std::string& settingsName = "settings.ini",
           const std::string& record = {}) {
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::parse(text, replay, error)) << error;
    GameSettings settings;
    settings.file = dir_.file(settingsName);
    run_ =
        std::make_unique<HeadlessRun>(replay, nullptr, GameFiles{}, nullptr, std::move(settings));
    HeadlessOutputs outputs;
    outputs.record = record;
    ASSERT_TRUE(run_->setOutputs(outputs, error)) << error;
    run_->runFrames(replay.length());
  }
  Game& game() { return run_->game(); }
  std::string settingsFile() { return readText(dir_.file("settings.ini")); }

  GameDir dir_;
  std::unique_ptr<HeadlessRun> run_;
};

TEST_F(OptionsScreenRun, ChangesValuesAndKeysThenLeavesToTheSameTitleRow) {
  run(std::string(ToOptions) +                    //
      repeat(2, press(MaskDown, 0)) +             // music volume
      repeat(3, press(MaskLeft, 0)) +             // 10 -> 7
      press(MaskDown, 0) + press(MaskRight, 0) +  // effects stay at the top, 10
      press(MaskLeft, 0) +                        // 9
      press(MaskDown, 0) + press(0, 4, "Z") +     // background mute off
      press(MaskDown, 0) + press(0, 4, "Z") +     // bind the first key of left ...
      press(0, 0, "W") +                          // ... to W
      press(MaskDown, 0) + press(MaskRight, 0) +  // the second key of right ...
      press(0, 8, "Return") + press(0, 0, "Z") +  // ... to Z, which turning gives up
      press(0, 256, "Escape"));
  EXPECT_FALSE(game().screens().options().isOpen());
  EXPECT_EQ(game().flow().gameState, GameState::Title);
  EXPECT_EQ(game().flow().selectedMode, 1);
  // The title song played on through the options screen.
  bool playing = false;
  for (int i = 0; i < ChannelCount; ++i) playing = playing || game().audio().isChannelPlaying(i);
  EXPECT_TRUE(playing);

  const Settings& s = game().settings();
  EXPECT_EQ(s.musicVolume, 7);
  EXPECT_EQ(s.effectsVolume, 9);
  EXPECT_FALSE(s.muteInBackground);
  const auto keys = [&](Action a) { return s.keys[static_cast<int>(a)]; };
  EXPECT_EQ(keys(Action::Left)[0], keyFromName("W"));
  EXPECT_EQ(keys(Action::Left)[1], keyFromName("Keypad 4"));
  EXPECT_EQ(keys(Action::Right)[1], keyFromName("Z"));
  EXPECT_EQ(keys(Action::TurnCounterClockwise)[0], keyFromName("Keypad 6"));

  // Written once, on leaving, through the settings module.
  std::vector<std::string> warnings;
  const SettingsFile written = loadSettingsFile(dir_.file("settings.ini"), warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(written.settings(), s);
  EXPECT_NE(settingsFile().find("music_volume = 7"), std::string::npos) << settingsFile();
}

TEST_F(OptionsScreenRun, TheVersusPageBindsTheLeftPlayersKeysApartFromTheOnePlayerKeys) {
  run(std::string(ToOptions) +
      repeat(optionIndex(OptionId::LeftKeyPause), press(MaskDown, 0)) +
      press(0, 4, "Z") + press(0, 0, "Q") +  // the left player pauses with Q ...
      press(MaskUp, 0) + press(0, 4, "Z") +  // ... and turns clockwise with P
      press(0, 0, "P") + press(0, 256, "Escape"));
  const Settings& s = game().settings();
  EXPECT_EQ(s.leftKeys[static_cast<int>(Action::Pause)][0], keyFromName("Q"));
  EXPECT_EQ(s.leftKeys[static_cast<int>(Action::TurnClockwise)][0], keyFromName("P"));
  EXPECT_EQ(s.keys, defaultKeyBindings()) << "the one-player keys stay as they were";
  EXPECT_NE(settingsFile().find("left_key_pause = Q"), std::string::npos) << settingsFile();
  EXPECT_NE(settingsFile().find("left_key_turn_clockwise = P"), std::string::npos);
}

TEST_F(OptionsScreenRun, ARecordingOfTheOptionsReplaysTheSameChanges) {
  run(std::string(ToOptions) + repeat(5, press(MaskDown, 0)) + press(0, 4, "Z") + press(0, 0, "Q") +
          press(MaskDown, 0) + press(MaskLeft, 0) + "20 0 0\n" + press(0, 256, "Escape"),
      "first.ini", dir_.file("run.replay"));
  std::string error;
  ASSERT_TRUE(run_->close(error)) << error;
  const Settings first = game().settings();
  ASSERT_EQ(first.keys[static_cast<int>(Action::Left)][0], keyFromName("Q"));

  const std::string recorded = readText(dir_.file("run.replay"));
  EXPECT_NE(recorded.find("key=F1"), std::string::npos) << recorded;
  EXPECT_NE(recorded.find("key=Q"), std::string::npos) << recorded;
  run(recorded, "second.ini");
  EXPECT_EQ(game().settings(), first);
  EXPECT_EQ(readText(dir_.file("second.ini")), readText(dir_.file("first.ini")));
}

TEST_F(OptionsScreenRun, EscapeCancelsABindingAndBackLeavesWithoutChoosingAMode) {
  run(std::string(ToOptions) +                                       //
      repeat(5, press(MaskDown, 0)) +                                // the first key row
      press(0, 4, "Z") + press(0, 256, "Escape") +                   // bind, then cancel
      repeat(optionIndex(OptionId::Back) - 5, press(MaskDown, 0)) +  // back
      press(0, 4, "Z") +                                             // leave; Z is still decide
      "30 0 0\n");
  EXPECT_FALSE(game().screens().options().isOpen());
  EXPECT_EQ(game().settings(), Settings{});
  // The Z that left the options screen did not start a game of row 1.
  EXPECT_EQ(game().flow().gameState, GameState::Title);
  EXPECT_EQ(game().flow().selectedMode, 1);
}

TEST_F(OptionsScreenRun, QuitEndsTheRunAfterSaving) {
  run(std::string(ToOptions) + press(MaskUp, 0) +  // wraps to quit (row 15)
      press(MaskLeft, 0) +                         // no value on this row
      press(0, 4, "Z") + "100 0 0\n");
  EXPECT_TRUE(game().quitRequested());
  EXPECT_LT(run_->framesRun(), 40u);
  EXPECT_NE(settingsFile().find("music_volume = 10"), std::string::npos);
}

TEST_F(OptionsScreenRun, ResetGivesTheDefaultsBack) {
  run(std::string(ToOptions) + repeat(2, press(MaskDown, 0)) + press(MaskLeft, 0) +
      repeat(optionIndex(OptionId::Reset) - 2, press(MaskDown, 0)) +  // reset
      press(0, 4, "Z") + press(0, 256, "Escape"));
  EXPECT_EQ(game().settings(), Settings{});
}

TEST_F(OptionsScreenRun, AMuteToggledWithMIsWrittenWhenTheGameCloses) {
  run("4 0 0\n1 0 0 key=M\n10 0 0\n");
  EXPECT_TRUE(game().settings().mute);
  EXPECT_FALSE(dir_.exists("settings.ini"));  // not before the close
  std::string error;
  ASSERT_TRUE(run_->close(error)) << error;
  EXPECT_NE(settingsFile().find("mute = on"), std::string::npos) << settingsFile();
}

TEST_F(OptionsScreenRun, AGameWithoutChangesWritesNoSettings) {
  run(std::string(ToOptions) + "10 0 0\n");  // open, but never left
  std::string error;
  ASSERT_TRUE(run_->close(error)) << error;
  EXPECT_FALSE(dir_.exists("settings.ini"));
}

// ---- Each row's values, on a screen of its own -----------------------------

class FakeHost final : public OptionsHost {
 public:
  const Settings& settings() const override { return settings_; }
  void applySettings(const Settings& s) override {
    settings_ = s;
    ++applied;
  }
  void saveSettings() override { ++saved; }
  void quit() override { ++quits; }
  std::string padName() override { return "Pad"; }
  Settings settings_;
  int applied = 0, saved = 0, quits = 0;
};

struct RowCase {
  const char* what;
  Settings start;
  int row;
  std::vector<int> masks;  // one press of each direction mask, in order
  int confirm;             // a button pressed at the end (0: none)
  Settings want;
};

Settings with(const std::function<void(Settings&)>& change) {
  Settings s;
  change(s);
  return s;
}

TEST(OptionsRows, ChangeWithinTheirRangesAndConfirmTheSwitches) {
  const RowCase cases[] = {
      {"scale up from auto",
       {},
       optionIndex(OptionId::WindowScale),
       {MaskRight, MaskRight},
       0,
       with([](Settings& s) { s.windowScale = 2; })},
      {"scale stops at auto",
       with([](Settings& s) { s.windowScale = 1; }),
       optionIndex(OptionId::WindowScale),
       {MaskLeft, MaskLeft},
       0,
       {}},
      {"scale stops at the largest",
       with([](Settings& s) { s.windowScale = MaxWindowScale; }),
       optionIndex(OptionId::WindowScale),
       {MaskRight},
       0,
       with([](Settings& s) { s.windowScale = MaxWindowScale; })},
      {"fullscreen by value",
       {},
       optionIndex(OptionId::Fullscreen),
       {MaskRight},
       0,
       with([](Settings& s) { s.fullscreen = true; })},
      {"fullscreen by confirm",
       {},
       optionIndex(OptionId::Fullscreen),
       {},
       ButtonDecide,
       with([](Settings& s) { s.fullscreen = true; })},
      {"music down to silence and no further",
       with([](Settings& s) { s.musicVolume = 1; }),
       optionIndex(OptionId::MusicVolume),
       {MaskLeft, MaskLeft},
       0,
       with([](Settings& s) { s.musicVolume = 0; })},
      {"effects up stops at 10",
       with([](Settings& s) { s.effectsVolume = 9; }),
       optionIndex(OptionId::EffectsVolume),
       {MaskRight, MaskRight},
       0,
       {}},
      {"background mute by Return",
       {},
       optionIndex(OptionId::BackgroundMute),
       {},
       ButtonSecond,
       with([](Settings& s) { s.muteInBackground = false; })},
      {"up and down only move", {}, optionIndex(OptionId::MusicVolume), {MaskUp, MaskDown}, 0, {}},
      {"reset",
       with([](Settings& s) {
         s.musicVolume = 3;
         s.mute = true;
         s.keys[0] = {keyFromName("A"), NoKey};
       }),
       optionIndex(OptionId::Reset),
       {},
       ButtonDecide,
       {}},
      {"the gamepad row only shows",
       {},
       optionIndex(OptionId::Gamepad),
       {MaskLeft, MaskRight},
       ButtonDecide,
       {}},
  };
  for (const RowCase& c : cases) {
    platform::HeadlessPlatform display;
    Screen screen(display);
    screen.createSurface();
    FakeHost host;
    host.settings_ = c.start;
    OptionsScreen options(screen, host);
    options.open();
    FrameInput input;
    const auto frame = [&](DirectionCode d, int32_t buttons) {
      input.previousDirection = input.direction;
      input.previousButtons = input.buttons;
      input.direction = d;
      input.buttons = buttons;
      options.step(input, {});
    };
    for (int down = 0; down < c.row; ++down) {
      frame(DirectionCode::Down, 0);
      frame(DirectionCode::None, 0);
    }
    ASSERT_EQ(options.row(), c.row) << c.what;
    for (const int mask : c.masks) {
      frame(mapDirection(DirectionMode::FourWay, mask), 0);
      frame(DirectionCode::None, 0);
    }
    if (c.confirm != 0) {
      frame(DirectionCode::None, c.confirm);
      frame(DirectionCode::None, 0);
    }
    EXPECT_EQ(host.settings_, c.want) << c.what;
    EXPECT_TRUE(options.isOpen()) << c.what;
    EXPECT_EQ(host.saved, 0) << c.what;
    frame(DirectionCode::None, ButtonPause);  // Escape leaves, saving once
    EXPECT_FALSE(options.isOpen()) << c.what;
    EXPECT_EQ(host.saved, 1) << c.what;
    EXPECT_EQ(host.quits, 0) << c.what;
  }
}

// ---- Mute, focus and a pulled-out pad ---------------------------------------

TEST(ShellControls, MuteAndTheWindowsFocusSilenceEveryChannel) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  AudioOutput& audio = d.game().audio();
  const auto gains = [&] {
    std::vector<double> g;
    for (int i = 0; i < ChannelCount; ++i) g.push_back(audio.channelGain(i));
    return g;
  };
  const std::vector<double> full(ChannelCount, 1.0), silent(ChannelCount, 0.0);
  EXPECT_EQ(gains(), full);
  d.run().runFrame(ReplayFrame{0, 0, platform::Key::M});
  EXPECT_EQ(gains(), silent);
  d.hold(1, 0, 0);
  d.run().runFrame(ReplayFrame{0, 0, platform::Key::M});
  EXPECT_EQ(gains(), full);
  d.hold(1, 0, 0);

  d.run().platform().queueEvent(platform::Event::Left);
  d.hold(1, 0, 0);
  EXPECT_EQ(gains(), silent);
  d.run().platform().queueEvent(platform::Event::Entered);
  d.hold(1, 0, 0);
  EXPECT_EQ(gains(), full);

  Settings quiet = d.game().settings();
  quiet.musicVolume = 5;
  quiet.effectsVolume = 2;
  quiet.muteInBackground = false;
  d.game().applySettings(quiet);
  d.run().platform().queueEvent(platform::Event::Left);
  d.hold(1, 0, 0);
  // The title song plays on channels 0-5.
  for (int i = 0; i < ChannelCount; ++i) {
    EXPECT_DOUBLE_EQ(audio.channelGain(i), i < 6 ? 0.5 : 0.2) << i;
  }
}

TEST(ShellControls, PullingOutThePadPausesPlayOnly) {
  GameDir dir;
  GameDriver d;
  d.toTitle();
  d.run().platform().queueEvent(platform::Event::PadRemoved);  // on the title: nothing
  d.hold(3, 0, 0);
  EXPECT_EQ(d.state(), GameState::Title);
  d.choose(0);
  d.hold(5, 0, 0);
  d.run().platform().queueEvent(platform::Event::PadRemoved);
  d.hold(2, 0, 0);
  EXPECT_EQ(d.state(), GameState::Paused);
  d.press(ButtonPause);
  EXPECT_EQ(d.state(), GameState::Playing);
}

// ---- Volumes in a whole game's sound ---------------------------------------

// Everything the mixer rendered for the first frames of a recorded game.
std::vector<int16_t> gameSound(const Settings& settings) {
  Replay replay;
  std::string error;
  EXPECT_TRUE(Replay::load(std::string(PELUNDARIO_SOURCE_DIR) + "/tests/replays/two_minutes.replay",
                           replay, error))
      << error;
  GameSettings chosen;
  chosen.settings = settings;
  HeadlessRun run(replay, nullptr, GameFiles{}, nullptr, chosen);
  std::vector<int16_t> samples;
  run.game().audio().setBlockSink([&](const int16_t* block, int frames) {
    samples.insert(samples.end(), block, block + 2 * frames);
  });
  run.runFrames(1200);  // the title song, then a game's song and its effects
  return samples;
}

// The default settings are the top volumes; that they leave every sample as
// mixed without volumes is MixerGains.OneLeavesThePlainSum...'s to show.
TEST(Volumes, AtFiveHalveAGamesSound) {
  GameDir dir;
  const std::vector<int16_t> today = gameSound(Settings{});

  Settings half;
  half.musicVolume = 5;
  half.effectsVolume = 5;
  const std::vector<int16_t> halved = gameSound(half);
  ASSERT_EQ(halved.size(), today.size());
  int loud = 0;
  for (size_t i = 0; i < today.size(); ++i) {
    // Each of the eight channels truncates its own half: at most 1 off each.
    ASSERT_LE(std::abs(halved[i] * 2 - today[i]), ChannelCount) << "sample " << i;
    loud += std::abs(today[i]) > 1000;
  }
  EXPECT_GT(loud, 10000) << "the game made too little sound to compare";
}

}  // namespace
}  // namespace pelundario::testing

namespace pelundario::testing {
namespace {

// The player's rows: the name typed and chosen on the editor, the start
// level stepped within 1 to 6, the language through the system's, English
// and each catalog; all written to the settings file when the screen is left.
class OptionsPlayerRows : public OptionsScreenRun {};

TEST_F(OptionsPlayerRows, NameLevelAndLanguageAreSetAndKept) {
  std::string text = std::string(ToOptions) +
                     repeat(optionIndex(OptionId::PlayerName), press(MaskDown, 0)) +
                     press(0, 4, "Z") +  // opens the editor on OK
                     press(0, 0, "A") + press(0, 0, "N") + press(0, 0, "A") +
                     press(0, 0, "Backspace") + press(0, 0, "I") + press(MaskUp, 0) +
                     press(MaskLeft, 0) +  // from OK up and left: the cell of ì
                     press(0, 4) +         // the pad's decide takes it
                     press(0, 256) +       // and its Start ends
                     press(MaskDown, 0) + repeat(7, press(MaskRight, 0)) +  // level 6 at most
                     press(MaskDown, 0) + repeat(3, press(MaskRight, 0)) +  // "", en, de, es
                     press(0, 256, "Escape") + "5 0 0\n";
  ASSERT_NO_FATAL_FAILURE(run(text));
  EXPECT_FALSE(game().screens().options().isOpen());
  EXPECT_EQ(game().settings().playerName, "Aniì");
  EXPECT_EQ(game().settings().startLevel, 6);
  EXPECT_EQ(game().settings().language, "es");
  EXPECT_STREQ(game().catalog().tr("NAME"), "NOMBRE") << "in force at once";
  EXPECT_EQ(languageShown("es", game()), "ESPANOL") << "its own name, from its catalog";
  EXPECT_EQ(languageShown("de", game()), "DEUTSCH");
  EXPECT_EQ(languageShown("", game()), "SISTEMA");
  const std::string file = settingsFile();
  EXPECT_NE(file.find("player_name = Aniì\n"), std::string::npos) << file;
  EXPECT_NE(file.find("start_level = 6\n"), std::string::npos) << file;
  EXPECT_NE(file.find("language = es\n"), std::string::npos) << file;
}

}  // namespace
}  // namespace pelundario::testing

namespace pelundario::testing {
namespace {

// The online rows: the port and the input delay stepped, the delay held
// within 0 to 4, both written to the settings file when the screen is left.
class OptionsOnlineRows : public OptionsScreenRun {};

TEST_F(OptionsOnlineRows, PortAndInputDelayAreSteppedAndKept) {
  std::string text = std::string(ToOptions) +
                     repeat(optionIndex(OptionId::NetPort), press(MaskDown, 0)) +
                     repeat(3, press(MaskRight, 0)) + press(MaskLeft, 0) +  // 7650 -> 7652
                     press(MaskDown, 0) + repeat(4, press(MaskLeft, 0)) +   // 2 -> 0, no lower
                     press(0, 256, "Escape") + "5 0 0\n";
  ASSERT_NO_FATAL_FAILURE(run(text));
  EXPECT_FALSE(game().screens().options().isOpen());
  EXPECT_EQ(game().settings().netPort, 7652);
  EXPECT_EQ(game().settings().netInputDelay, 0);
  const std::string file = settingsFile();
  EXPECT_NE(file.find("net_port = 7652\n"), std::string::npos) << file;
  EXPECT_NE(file.find("net_input_delay = 0\n"), std::string::npos) << file;
}

}  // namespace
}  // namespace pelundario::testing
