// The settings file: what each kind of text gives, what a rewrite keeps, the
// bounded read of a file on disk and its atomic save into a folder that may
// not exist yet; and the default keys against the keys the game reads.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/controls.h"
#include "app/options.h"
#include "app/startup.h"
#include "input/input_state.h"

namespace pelundario {
namespace {

namespace fs = std::filesystem;

// Starts from the default Settings and applies the edit, so an expected value names just the
// fields its text should alter. The whole struct is then compared, which also catches a parser
// that touches some other field. The parameter is a plain function pointer, so the lambdas passed
// in cannot capture anything.
Settings changed(void (*change)(Settings&)) {
  Settings s;
  change(s);
  return s;
}

// Looks a key up by its name. A name that matches no key gives NoKey, so a misspelt name in an
// expected value turns into an empty slot instead of failing here.
KeyCode key(const char* name) {
  return keyFromName(name);
}

// One text and what parsing it must give. The name becomes part of the test's name, so it may hold
// only letters and digits and must be unique within the suite.
struct TextCase {
  const char* name;
  std::string text;
  Settings expected;
  // The exact number expected, so a missing warning and a superfluous one both fail.
  int warnings;
};

// Holds zero bytes in the middle, so a std::string made from the bare pointer would stop at the
// first one. The case below passes sizeof minus 1 as the length, which keeps them and leaves out
// only the terminator. Its two warnings belong to the music_volume and mute lines, whose values
// have stray bytes in them.
constexpr char BinaryText[] =
    "\x00\xff\xfe=\x01\nmusic_volume = \x00\x07\n\x89PNG\r\n\x1a\nmute = on\x00\n";

class SettingsText : public ::testing::TestWithParam<TextCase> {};

// Compares the complete Settings first, then the number of warnings, then the form of each
// warning: one line of text that says what value is used instead.
TEST_P(SettingsText, GivesItsSettingsWithOneWarningPerBadValue) {
  const TextCase& c = GetParam();
  std::vector<std::string> warnings;
  const SettingsFile file = SettingsFile::parse(c.text, warnings);
  EXPECT_EQ(file.settings(), c.expected);
  ASSERT_EQ(static_cast<int>(warnings.size()), c.warnings);
  for (const std::string& w : warnings) {
    EXPECT_EQ(w.find('\n'), std::string::npos) << w;
    EXPECT_NE(w.find("using"), std::string::npos) << "says what it falls back to: " << w;
  }
}

// Warnings count settings whose last line is bad, not bad lines. In BadValues, music_volume = -1
// is made good by the later 5, and the two bad effects_volume lines give one warning. With
// window_scale, fullscreen, mute, key_up, key_down, key_left, key_right and key_pause that makes
// nine. A key line is bad when it names an unknown key, repeats one, lists three or lists none. An
// empty value is an error for mute and for keys, but means the default for player_name and
// language.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsText,
    ::testing::Values(
        TextCase{"Empty", "", Settings{}, 0},
        TextCase{"OnlyComments", "# a comment\n; another\n\n   \n", Settings{}, 0},
        TextCase{"EveryKindOfValue",
                 "window_scale = 3\r\nfullscreen = yes\nmusic_volume=4\n  effects_volume =0  \n"
                 "mute_in_background = off\nMute = ON\nkey_pause = p, Escape\n"
                 "key_left = A\nkey_turn_clockwise = keypad2, page up # two keys\n",
                 changed([](Settings& s) {
                   // This text also varies the layout: a CRLF ending, no spaces around the equals
                   // sign, spaces before a name and after a value, a capital in "Mute" and a
                   // comment after a value. None of these may change a result or cause a warning.
                   s.windowScale = 3;
                   s.fullscreen = true;
                   s.musicVolume = 4;
                   s.effectsVolume = 0;
                   s.muteInBackground = false;
                   s.mute = true;
                   s.keys[int(Action::Pause)] = {key("P"), key("Escape")};
                   // A line replaces both slots of its action. With one key listed the second slot
                   // becomes NoKey; the default Keypad 4 does not stay behind.
                   s.keys[int(Action::Left)] = {key("A"), NoKey};
                   // Key names match without regard to case or spaces: "keypad2" is Keypad 2 and
                   // "page up" is Page Up.
                   s.keys[int(Action::TurnClockwise)] = {key("Keypad 2"), key("Page Up")};
                 }),
                 0},
        TextCase{"TheLeftPlayersKeysAreTheirOwn",
                 "left_key_left = J, Keypad 1\nleft_key_pause = Escape\nkey_left = Q\n"
                 "left_key_down = Hyper\n",
                 changed([](Settings& s) {
                   // The left_ prefix selects a separate table, so key_left = Q and left_key_left
                   // = J do not disturb each other. Escape is accepted here although it is also
                   // the default of key_pause; the one warning is for the unknown key Hyper, which
                   // leaves left_key_down at its default.
                   s.leftKeys[int(Action::Left)] = {key("J"), key("Keypad 1")};
                   s.leftKeys[int(Action::Pause)] = {key("Escape"), NoKey};
                   s.keys[int(Action::Left)] = {key("Q"), NoKey};
                 }),
                 1},
        TextCase{"UnknownKeysAndLinesAreIgnored",
                 "colour = blue\n[section]\nnot a setting\nmusic_volume = 7\n=\n",
                 changed([](Settings& s) { s.musicVolume = 7; }), 0},
        TextCase{"TheLastLineOfASettingCounts", "music_volume = 2\nmusic_volume = 9\n",
                 changed([](Settings& s) { s.musicVolume = 9; }), 0},
        // A later bad line is a mistake of its own: default, not the earlier value.
        TextCase{"ALaterBadLineBringsTheDefault", "music_volume = 2\nmusic_volume = loud\n",
                 Settings{}, 1},
        TextCase{"AnEarlierBadLineIsForgiven", "music_volume = 99\nmusic_volume = 3\n",
                 changed([](Settings& s) { s.musicVolume = 3; }), 0},
        TextCase{"BadValues",
                 "window_scale = 17\nfullscreen = maybe\nmusic_volume = -1\neffects_volume = 11\n"
                 "mute = \nmusic_volume = 5\nkey_up = Hyper\nkey_down = Down, Down\n"
                 "key_left = Left, A, B\nkey_right =\nkey_pause = ,\neffects_volume = 1e1\n",
                 changed([](Settings& s) { s.musicVolume = 5; }), 9},
        TextCase{"BinaryBytes", std::string(BinaryText, sizeof BinaryText - 1), Settings{}, 2},
        TextCase{"NameLevelAndLanguage",
                 "player_name = José María\nstart_level = 6\nlanguage = pt_BR\n",
                 changed([](Settings& s) {
                   // The accented letters take two bytes each in UTF-8 and must come through
                   // unchanged. Level 6 is accepted here, while the next case ends on 7 and is
                   // refused; likewise pt_BR passes and de_de does not.
                   s.playerName = "José María";
                   s.startLevel = 6;
                   s.language = "pt_BR";
                 }),
                 0},
        // A name or a language that could reach a terminal or a path is refused.
        TextCase{"BadNameLevelAndLanguage",
                 "player_name = Christopher C\nplayer_name = a\x1b[2J\nstart_level = 0\n"
                 "start_level = 7\nlanguage = ../../etc\nlanguage = DE\nlanguage = de_de\n",
                 Settings{}, 3},
        TextCase{"OnlinePortAndInputDelay", "net_port = 27015\nnet_input_delay = 0\n",
                 changed([](Settings& s) {
                   // A delay of 0 is a real value and must not be taken for a missing one. The
                   // next case ends on port 65536 and delay -1, each one step outside its range.
                   s.netPort = 27015;
                   s.netInputDelay = 0;
                 }),
                 0},
        TextCase{"BadOnlinePortAndInputDelay",
                 "net_port = 0\nnet_port = 65536\nnet_input_delay = 5\nnet_input_delay = -1\n",
                 Settings{}, 2},
        // Each bad entry alone goes, with one warning for the line: a
        // path, a command, an option, a port out of range, a space inside,
        // one too long; the good ones keep their order, once each, five at most.
        TextCase{"RecentHostsDropTheirBadEntries",
                 "net_recent = a.example, ../../etc/passwd, b:7000, $(reboot), -x, h:0, "
                 "two words, a.example, [::1]:9, c, d, e, f\n",
                 changed([](Settings& s) {
                   // Of the 13 entries five are malformed and one repeats a.example, which leaves
                   // seven. The first five of those are kept, so e and f fall off the end.
                   s.netRecent = {"a.example", "b:7000", "[::1]:9", "c", "d"};
                 }),
                 1},
        TextCase{"RecentHostsTooLongIsDropped",
                 "net_recent = " + std::string(49, 'a') + ", ok\n",
                 changed([](Settings& s) { s.netRecent = {"ok"}; }), 1},
        TextCase{"EmptyNameAndLanguageAreTheDefaults", "player_name =\nlanguage =\n", Settings{},
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Rendering edits the text that was parsed: a known setting has its value replaced where it
// stands, other lines stay byte for byte, and settings the text lacked are added after them. The
// [later] heading has no effect on the key_pause line below it.
TEST(SettingsRewrite, KeepsCommentsAndUnknownLinesAndRoundTrips) {
  const std::string text =
      "# mine\ncolour = blue   \nmusic_volume = 3 # quiet\n\n[later]\nkey_pause = P\n";
  std::vector<std::string> warnings;
  const SettingsFile file = SettingsFile::parse(text, warnings);
  Settings s = file.settings();
  s.musicVolume = 8;
  s.fullscreen = true;
  s.keys[int(Action::Pause)] = {key("Escape"), key("P")};
  const std::string rewritten = file.render(s);
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // spaces after "blue" and the "# quiet" comment are part of the comparison. Escape comes before
  // P because the slots are written in their own order.
  EXPECT_EQ(rewritten.rfind("# mine\ncolour = blue   \nmusic_volume = 8 # quiet\n\n[later]\n"
                            "key_pause = Escape, P\n",
                            0),
            0u)
      << rewritten;
  EXPECT_NE(rewritten.find("\nfullscreen = on\n"), std::string::npos) << "missing ones added";

  const SettingsFile again = SettingsFile::parse(rewritten, warnings);
  EXPECT_EQ(again.settings(), s);
  // Rendering must reach a fixed point, or the file would change a little with every save. The
  // object parsed from the rewritten text gives back the same text.
  EXPECT_EQ(again.render(s), rewritten) << "a second rewrite changes nothing";
  EXPECT_TRUE(warnings.empty());

  // The first rewrite may tidy the odd line ending, so the comparison is between the first result
  // and the second, not with the input.
  const std::string once = SettingsFile::parse("# note\r\r\r\n", warnings).render(s);
  EXPECT_EQ(SettingsFile::parse(once, warnings).render(s), once)
      << "several CRs before a line's end change nothing after the first rewrite";
}

// The recent hosts go back into the file as they are read, and a join puts
// its host first, once, keeping five.
TEST(SettingsRewrite, RecentHostsRoundTripNewestFirst) {
  std::vector<std::string> warnings;
  Settings s;
  // After "e" the list is e, d, c, b:1, a. The second b:1 moves to the front instead of being
  // added again: b:1, e, d, c, a. Then f goes in first and a, now the sixth, drops out. "bad host"
  // has a space in it and leaves the list as it is.
  for (const char* host : {"a", "b:1", "c", "d", "e", "b:1", "f", "bad host"}) rememberHost(s.netRecent, host);
  EXPECT_EQ(s.netRecent, (std::vector<std::string>{"f", "b:1", "e", "d", "c"}));
  const std::string text = SettingsFile::parse("", warnings).render(s);
  EXPECT_NE(text.find("\nnet_recent = f, b:1, e, d, c\n"), std::string::npos) << text;
  EXPECT_EQ(SettingsFile::parse(text, warnings).settings(), s);
  EXPECT_TRUE(warnings.empty());
}

// A default SettingsFile has no lines of its own, so what is rendered here is the template alone.
// Each expected line is searched with the line breaks around it, which proves that it is an active
// line and not part of a comment. A changed default has to be changed here too.
TEST(SettingsRewrite, ANewFileIsACommentedTemplateOfEverySetting) {
  std::vector<std::string> warnings;
  const std::string text = SettingsFile().render(Settings{});
  EXPECT_EQ(text.rfind("# ", 0), 0u);
  for (const char* line :
       {"\nwindow_scale = 0\n", "\nfullscreen = off\n", "\nmusic_volume = 10\n",
        "\neffects_volume = 10\n", "\nmute_in_background = on\n", "\nmute = off\n",
        "\nkey_left = Left, Keypad 4\n", "\nkey_right = Right, Keypad 6\n",
        "\nkey_up = Up, Keypad 8\n", "\nkey_down = Down, Keypad 2\n",
        "\nkey_turn_counter_clockwise = Z, Space\n", "\nkey_turn_clockwise = X, Return\n",
        "\nkey_pause = Escape\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(SettingsFile::parse(text, warnings).settings(), Settings{});
  EXPECT_TRUE(warnings.empty());
}

TEST(KeyNames, EveryNameReadsBackAndNoneHoldsTheFilesSeparators) {
  // Codes run from 1 to keyNameCount() without a gap. Both NoKey and the first code past the end
  // have an empty name, and an empty name reads back as NoKey.
  for (int code = 1; code <= keyNameCount(); ++code) {
    const std::string_view name = keyName(static_cast<KeyCode>(code));
    ASSERT_FALSE(name.empty()) << code;
    EXPECT_EQ(keyFromName(name), code) << name;
    // A comma separates two keys, a hash starts a comment and an equals sign ends the setting's
    // name. A key name holding one of them could be written to the file but not read back.
    EXPECT_EQ(name.find_first_of(",#="), std::string_view::npos) << name;
  }
  EXPECT_EQ(keyName(NoKey), "");
  EXPECT_EQ(keyName(static_cast<KeyCode>(keyNameCount() + 1)), "");
  EXPECT_EQ(keyFromName("PAGEUP"), keyFromName("Page Up"));
  EXPECT_EQ(keyFromName(""), NoKey);
  // The beginning of a name is not enough: "Keypad" alone must not pick one of the keypad keys.
  EXPECT_EQ(keyFromName("Keypad"), NoKey);
}

// The keys the game has always read, as the platform names them, with the
// action each gives; the default bindings must be exactly these.
class FakeKeys : public platform::InputDevice {
 public:
  // The one key reported as down. Count matches none of the keys in the table, so nothing is held
  // until a test sets this.
  platform::Key held = platform::Key::Count;
  bool keyHeld(platform::Key k) override { return k == held; }
  platform::JoystickSample readJoystick() override { return {}; }
};

// Checks the default bindings and the keys that sampling reads against the same table, so that
// neither can change without the other.
TEST(DefaultKeys, AreTheKeysTheGameReads) {
  struct Read {
    platform::Key key;
    const char* name;
    Action action;
  };
  constexpr Read Reads[] = {
      {platform::Key::Left, "Left", Action::Left},
      {platform::Key::Keypad4, "Keypad 4", Action::Left},
      {platform::Key::Right, "Right", Action::Right},
      {platform::Key::Keypad6, "Keypad 6", Action::Right},
      {platform::Key::Up, "Up", Action::Up},
      {platform::Key::Keypad8, "Keypad 8", Action::Up},
      {platform::Key::Down, "Down", Action::Down},
      {platform::Key::Keypad2, "Keypad 2", Action::Down},
      {platform::Key::Z, "Z", Action::TurnCounterClockwise},
      {platform::Key::Space, "Space", Action::TurnCounterClockwise},
      {platform::Key::X, "X", Action::TurnClockwise},
      {platform::Key::Return, "Return", Action::TurnClockwise},
      {platform::Key::Escape, "Escape", Action::Pause},
  };
  // What each action reads as in one sample.
  constexpr int MaskOf[] = {MaskLeft, MaskRight, MaskUp, MaskDown, 0, 0, 0};
  // Both tables are indexed by the number of the Action, so their entries must stay in the order
  // of that enum. A direction sets only the mask and the other actions set only a button; the
  // zeros make sure that nothing else is reported.
  constexpr int32_t ButtonOf[] = {0, 0, 0, 0, ButtonDecide, ButtonSecond, ButtonPause};

  const KeyBindings keys = defaultKeyBindings();
  int bound = 0;
  // Counts the filled slots: six actions with two keys and Pause with one make 13, the number of
  // rows above. The loop below shows that each row is bound; the equal count rules out a binding
  // that has no row.
  for (const auto& action : keys) bound += (action[0] != NoKey) + (action[1] != NoKey);
  EXPECT_EQ(bound, static_cast<int>(std::size(Reads))) << "no key more, none less";
  for (const Read& r : Reads) {
    const auto& actionKeys = keys[static_cast<int>(r.action)];
    EXPECT_TRUE(actionKeys[0] == key(r.name) || actionKeys[1] == key(r.name)) << r.name;
    FakeKeys device;
    device.held = r.key;
    // A new InputState for each key, so that a sample never depends on the key tried before it.
    InputState input;
    input.sampleInput(DirectionMode::FourWay, readInputDevice(device));
    EXPECT_EQ(input.directionMask, MaskOf[static_cast<int>(r.action)]) << r.name;
    EXPECT_EQ(input.buttons, ButtonOf[static_cast<int>(r.action)]) << r.name;
  }
}

// Goes over the physical keys rather than the actions, because two bindings clash when one key has
// a direction or a button in both maps.
TEST(DefaultKeys, TheTwoPlayersShareNoKeyAndLeaveTheShellItsOwn) {
  const KeyMap right = keyMapFor(defaultKeyBindings());
  const KeyMap left = keyMapFor(defaultLeftKeyBindings());
  for (int k = 0; k < platform::KeyCount; ++k) {
    const bool inRight = right.mask[k] != 0 || right.buttons[k] != 0;
    const bool inLeft = left.mask[k] != 0 || left.buttons[k] != 0;
    EXPECT_FALSE(inRight && inLeft) << "key " << k;
  }
  EXPECT_EQ(left.mask[static_cast<int>(platform::Key::A)], MaskLeft);
  EXPECT_EQ(left.mask[static_cast<int>(platform::Key::S)], MaskDown);
  EXPECT_EQ(left.buttons[static_cast<int>(platform::Key::G)], ButtonDecide);
  EXPECT_EQ(left.buttons[static_cast<int>(platform::Key::H)], ButtonSecond);
  EXPECT_EQ(left.buttons[static_cast<int>(platform::Key::Tab)], ButtonPause);
  // M and F1 must do nothing for the left player. The bitwise or is zero only if both the mask and
  // the buttons are zero.
  for (const platform::Key shell : {platform::Key::M, platform::Key::F1}) {
    EXPECT_EQ(left.mask[static_cast<int>(shell)] | left.buttons[static_cast<int>(shell)], 0);
  }
}

// ---- With the command line --------------------------------------------------

TEST(SettingsAndOptions, TheCommandLineGoesOverTheFileAndPicksWhichFileIsRead) {
  // settingsFile is the path that should be read; an empty one means that no settings file is
  // used.
  struct Case {
    std::vector<std::string> args;
    int scale;
    bool fullscreen;
    const char* settingsFile;
  };
  // Both values differ from the defaults (0 and off), so a row that expects 2 and true shows that
  // the file's values survived and were not reset.
  Settings fromFile;
  fromFile.windowScale = 2;
  fromFile.fullscreen = true;
  DataPaths paths;
  paths.settingsFile = "/home/ana/.config/pelundario/settings.ini";
  // The later of --window and --fullscreen wins, as rows three and four show in both orders. An
  // explicit --scale 0 replaces the file's 2 and does not count as "not given". A headless run
  // reads no settings file unless --settings names one, so a player's own settings cannot
  // influence a replay.
  const Case cases[] = {
      {{}, 2, true, "/home/ana/.config/pelundario/settings.ini"},
      {{"--scale", "5", "--window"}, 5, false, "/home/ana/.config/pelundario/settings.ini"},
      {{"--window", "--fullscreen", "--scale", "0"},
       0,
       true,
       "/home/ana/.config/pelundario/settings.ini"},
      {{"--settings", "mine.ini", "--fullscreen", "--window"}, 2, false, "mine.ini"},
      {{"--headless", "--replay", "r"}, 2, true, ""},
      {{"--headless", "--replay", "r", "--settings", "mine.ini"}, 2, true, "mine.ini"},
  };
  for (const Case& c : cases) {
    Options options;
    std::string error;
    ASSERT_TRUE(parseOptions(c.args, options, error)) << error;
    const Settings s = settingsWithOptions(fromFile, options);
    EXPECT_EQ(s.windowScale, c.scale) << c.args.size();
    EXPECT_EQ(s.fullscreen, c.fullscreen) << c.args.size();
    EXPECT_EQ(settingsFileFor(options, paths), c.settingsFile) << c.args.size();
  }
}

// ---- On disk ---------------------------------------------------------------

class SettingsOnDisk : public ::testing::Test {
 protected:
  // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array and
  // not a string literal. If it fails, the fatal assertion keeps the test body from running
  // without a folder.
  void SetUp() override {
    char pattern[] = "/tmp/pelundario-settings-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
  }
  // Deletes symbolic links themselves and does not follow them.
  void TearDown() override { fs::remove_all(root); }
  // Gives an empty string for a file that cannot be opened, so a comparison with non-empty text
  // also checks that the file exists.
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The stream is a temporary that is flushed and closed at the end of the statement, so the text
  // is on disk before the next call reads it.
  void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string root;
  platform::FileWriter writer;
};

// A missing file counts as read whole, which is what allows the object returned for it to be
// saved.
TEST_F(SettingsOnDisk, MissingFileGivesDefaultsSilentlyAndTheFirstSaveMakesItsFolders) {
  const std::string path = root + "/config/pelundario/settings.ini";
  std::vector<std::string> warnings;
  const SettingsFile file = loadSettingsFile(path, warnings);
  EXPECT_EQ(file.settings(), Settings{});
  EXPECT_TRUE(warnings.empty());

  Settings s;
  s.effectsVolume = 6;
  ASSERT_TRUE(saveSettingsFile(path, file, s, writer));
  // The mask leaves out the set-id and sticky bits. The rest must be exactly 0700, with nothing
  // for group or others.
  EXPECT_EQ(fs::status(root + "/config/pelundario").permissions() & fs::perms::all,
            fs::perms::owner_all)
      << "a per-user folder is private";
  EXPECT_EQ(loadSettingsFile(path, warnings).settings(), s);
  EXPECT_TRUE(warnings.empty());
  // Looks at the whole folder, because a leftover from the save would have a name that the test
  // does not know.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(root + "/config/pelundario"))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"settings.ini"}) << "no temporary file left";
}

TEST_F(SettingsOnDisk, HugeFileIsReadOnlyToItsBoundAndNamedInOneWarning) {
  const std::string path = root + "/settings.ini";
  std::string text = "music_volume = 4\n";
  while (text.size() < 3 * MaxSettingsFileBytes) text += "# padding padding padding\n";
  text += "music_volume = 1\n";  // beyond the bound: never read
  write(path, text);
  std::vector<std::string> warnings;
  const SettingsFile file = loadSettingsFile(path, warnings);
  // The last line of a setting counts, so reading up to the end would have given 1. Getting 4
  // shows that the tail was not read.
  EXPECT_EQ(file.settings().musicVolume, 4);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(path), std::string::npos);
}

// Comment lines up to the given size, so that what follows starts there.
std::string paddedTo(std::string text, size_t size) {
  while (text.size() < size) {
    // Lines are 64 bytes long, the last one as long as the rest requires. From 17 bytes to 100
    // there are 83 to fill: one line of 64, then one of 19, made of the hash, 17 dashes and the
    // newline. A rest of 1 has no room for a hash and becomes a bare newline; without that case
    // line - 2 would wrap round to a huge count.
    const size_t line = std::min<size_t>(64, size - text.size());
    text += line == 1 ? std::string("\n") : "#" + std::string(line - 2, '-') + "\n";
  }
  return text;
}

// A text whose length is measured against the bound. The volume tells which of its two
// music_volume lines was the last to be read.
struct BoundCase {
  const char* name;
  std::string text;
  int musicVolume;
  size_t warnings;
};

// Adds the parameter through WithParamInterface because SettingsOnDisk already derives from Test;
// TestWithParam would bring in a second Test base.
class SettingsAtTheBound : public SettingsOnDisk,
                           public ::testing::WithParamInterface<BoundCase> {};

TEST_P(SettingsAtTheBound, ReadsOnlyWholeLinesWithinIt) {
  const BoundCase& c = GetParam();
  const std::string path = root + "/settings.ini";
  write(path, c.text);
  std::vector<std::string> warnings;
  EXPECT_EQ(loadSettingsFile(path, warnings).settings().musicVolume, c.musicVolume);
  ASSERT_EQ(warnings.size(), c.warnings);
  if (c.warnings > 0) {
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
  }
}

// 18 bytes with its newline. Padding to the bound minus 18 makes the file end exactly on the
// bound. Padding to the bound minus 16 puts the end two bytes past it, so the cut takes away "0"
// and the newline and leaves the 16 bytes "music_volume = 1".
const std::string LastLine = "music_volume = 10\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsAtTheBound,
    ::testing::Values(
        BoundCase{"ExactlyTheBoundIsReadWhole",
                  paddedTo("music_volume = 4\n", MaxSettingsFileBytes - LastLine.size()) + LastLine,
                  10, 0},
        // Cut after "music_volume = 1": read, that would be a quiet 1.
        BoundCase{
            "JustOverDropsTheLineTheCutFallsIn",
            paddedTo("music_volume = 4\n", MaxSettingsFileBytes - LastLine.size() + 2) + LastLine,
            4, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An ordinary open of a FIFO for reading blocks until something opens it for writing. Nothing does
// here, so a loader that simply opened the path would hang the test, and the game at its start.
TEST_F(SettingsOnDisk, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::string path = root + "/settings.ini";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::vector<std::string> warnings;
  EXPECT_EQ(loadSettingsFile(path, warnings).settings(), Settings{});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("using defaults"), std::string::npos) << warnings[0];
}

TEST_F(SettingsOnDisk, AFolderOrAnUnwritablePlaceIsNoSettingsFileAndNoCrash) {
  std::vector<std::string> warnings;
  EXPECT_EQ(loadSettingsFile(root, warnings).settings(), Settings{});
  EXPECT_EQ(warnings.size(), 1u) << "a folder in its place cannot be read";
  write(root + "/file", "x");
  // The parent in this path is a regular file, so the folder cannot be made. The save has to
  // report that with false.
  EXPECT_FALSE(saveSettingsFile(root + "/file/settings.ini", SettingsFile(), Settings{}, writer));
}

// What was not read cannot be written back: the player's later lines would
// go. Nor can a file that was there but could not be read.
TEST_F(SettingsOnDisk, AFileNotReadWholeIsNeverRewritten) {
  const std::string path = root + "/settings.ini";
  std::string text = "music_volume = 4\n";
  while (text.size() < 2 * MaxSettingsFileBytes) text += "# the player's own notes\n";
  text += "my_own_line = kept\n";
  write(path, text);
  std::vector<std::string> warnings;
  // The returned object remembers that it is incomplete. Its settings can still be used for this
  // run, but a save made with it is refused before the file is touched.
  const SettingsFile file = loadSettingsFile(path, warnings);
  EXPECT_FALSE(file.readWhole());
  Settings s = file.settings();
  s.mute = true;
  std::string why;
  EXPECT_FALSE(saveSettingsFile(path, file, s, writer, &why));
  EXPECT_NE(why.find("not read whole"), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos);
  EXPECT_EQ(read(path), text) << "the file is left as it was";

  fs::remove(path);
  // A folder under the same name is there but unreadable, which must be told apart from a missing
  // file: only the missing one may be written.
  fs::create_directory(path);
  const SettingsFile folder = loadSettingsFile(path, warnings);
  EXPECT_FALSE(folder.readWhole());
  EXPECT_TRUE(loadSettingsFile(root + "/missing.ini", warnings).readWhole())
      << "a missing file is written the first time";
}

// A settings file kept elsewhere and linked in (a dotfiles folder) is
// written where it lives, as editors do, and the link stays a link; a link
// to a file not made yet makes it.
TEST_F(SettingsOnDisk, ALinkIsWrittenThroughToItsFile) {
  fs::create_directories(root + "/dotfiles");
  write(root + "/dotfiles/settings.ini", "# mine\nmute = off\n");
  // A relative target is resolved from the folder of the link, not from the working directory. The
  // second link has an absolute target that does not exist yet, so loading through it gives the
  // defaults.
  fs::create_symlink("dotfiles/settings.ini", root + "/settings.ini");
  fs::create_symlink(root + "/dotfiles/later.ini", root + "/later.ini");
  for (const char* name : {"settings.ini", "later.ini"}) {
    SCOPED_TRACE(name);
    const std::string link = root + "/" + name;
    std::vector<std::string> warnings;
    const SettingsFile file = loadSettingsFile(link, warnings);
    Settings s = file.settings();
    s.mute = true;
    ASSERT_TRUE(saveSettingsFile(link, file, s, writer));
    // Renaming a new file over the link's own path would replace the link, so the save has to find
    // the target first and write there.
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a file";
    EXPECT_EQ(loadSettingsFile(link, warnings).settings().mute, true);
  }
  EXPECT_EQ(read(root + "/dotfiles/settings.ini").rfind("# mine\n", 0), 0u);
  EXPECT_TRUE(fs::is_regular_file(root + "/dotfiles/later.ini"));
}

// Saves cut short by a kill leave their temporaries; the next start clears
// the old ones, never one a save running now may still rename.
TEST_F(SettingsOnDisk, StaleTemporariesGoAtTheNextStart) {
  const std::string path = root + "/settings.ini";
  write(path, "mute = on\n");
  // Only the first name meets every condition for removal: it belongs to settings.ini, has a
  // suffix of the right form and is old. Each of the others fails one of them: Zz99Yy is new,
  // "not.ours" has the wrong form and the last belongs to another file.
  for (const char* name : {"settings.ini.tmp-Ab12Cd", "settings.ini.tmp-Zz99Yy",
                           "settings.ini.tmp-not.ours", "other.ini.tmp-Ab12Cd"}) {
    write(root + "/" + name, "x");
  }
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const char* name :
       {"settings.ini.tmp-Ab12Cd", "settings.ini.tmp-not.ours", "other.ini.tmp-Ab12Cd"}) {
    fs::last_write_time(root + "/" + name, old);
  }
  std::vector<std::string> warnings;
  // Called for its side effect: loading is what clears the old temporaries.
  loadSettingsFile(path, warnings);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(root)) left.push_back(e.path().filename().string());
  // Directory iteration has no fixed order.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"other.ini.tmp-Ab12Cd", "settings.ini",
                                            "settings.ini.tmp-Zz99Yy", "settings.ini.tmp-not.ours"}));
}

TEST_F(SettingsOnDisk, AFailedSaveLeavesTheOldFileWhole) {
  // Replaces only the final rename, so the steps before it run for real and there is a temporary
  // file to clean up.
  struct FailingRename : platform::FileWriter {
    bool renameOver(const std::string&, const std::string&) override { return false; }
  } failing;
  const std::string path = root + "/settings.ini";
  write(path, "mute = on\n");
  std::vector<std::string> warnings;
  const SettingsFile file = loadSettingsFile(path, warnings);
  EXPECT_FALSE(saveSettingsFile(path, file, Settings{}, failing));
  EXPECT_EQ(read(path), "mute = on\n");
  // One entry left in the folder means that the failed save also removed its temporary.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace pelundario
