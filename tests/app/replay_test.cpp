// The replay text format: what parses, what is refused with which line, how
// frames map onto runs, and that recordings survive a write and a read.
#include "app/run/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelundario {
namespace {

// One row of the parser table. Only one of the last two fields is read: length when ok is true,
// message when it is false, so the unused one is left 0 or empty.
struct ParseCase {
  const char* name;
  const char* text;
  bool ok;
  uint64_t length;      // when ok
  const char* message;  // when not ok: a piece the error must contain
};

// Names the case in test output (gtest would otherwise dump its bytes).
void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

const ParseCase ParseCases[] = {
    {"Empty", "", true, 0, ""},
    {"CommentsAndBlanks", "# recorded\n\n   \n  # indented\n3 1 4\n", true, 3, ""},
    {"CrLfAndTabs", "2\t0 0\r\n1 15 256\r\n", true, 3, ""},
    {"NoFinalNewline", "2 0 0\n5 8 4", true, 7, ""},
    {"ZeroCountHoldsNothing", "0 3 4\n1 0 0\n", true, 1, ""},
    {"LargestButtons", "1 0 2147483647\n", true, 1, ""},
    {"WholeCapAccepted", "60000000 0 0\n40000000 1 0\n", true, 100000000, ""},
    {"Word", "3 1 x\n", false, 0, "line 1:"},
    {"TooFewFields", "# c\n3 1\n", false, 0, "line 2:"},
    {"TooManyFields", "3 1 4 5\n", false, 0, "line 1:"},
    {"TrailingComment", "3 1 4 # hold\n", false, 0, "line 1:"},
    {"PlusSign", "+1 0 0\n", false, 0, "line 1:"},
    {"Fraction", "1.5 0 0\n", false, 0, "line 1:"},
    {"Hex", "0x10 0 0\n", false, 0, "line 1:"},
    {"NegativeCount", "1 0 0\n-1 0 0\n", false, 0, "line 2: negative"},
    {"HugeCountOneLine", "100000001 0 0\n", false, 0, "line 1: too many frames"},
    {"HugeCountBeyondInt64", "99999999999999999999999 0 0\n", false, 0, "line 1: too many"},
    {"HugeTotal", "60000000 0 0\n\n60000000 1 0\n", false, 0, "line 3: too many"},
    {"MaskTooBig", "1 16 0\n", false, 0, "line 1: direction mask"},
    {"MaskNegative", "1 -1 0\n", false, 0, "line 1: direction mask"},
    {"ButtonsNegative", "1 0 -4\n", false, 0, "line 1: buttons"},
    {"ButtonsBeyondInt32", "1 0 2147483648\n", false, 0, "line 1: buttons"},
    {"KeyColumn", "2 0 0 key=F1\n1 0 4 key=PageUp\n1 8 0 key=keypad4\n", true, 4, ""},
    {"UnknownKey", "1 0 0\n1 0 0 key=Hyper\n", false, 0, "line 2: unknown key"},
    {"EmptyKey", "1 0 0 key=\n", false, 0, "line 1: unknown key"},
    {"FieldAfterTheKey", "1 0 0 key=M 5\n", false, 0, "line 1:"},
    {"KeyBeforeTheNumbers", "key=M 1 0 0\n", false, 0, "line 1:"},
    {"Versus", "# match\nversus\n2 1 4 8 0\n1 0 0 0 256 key=F1\n", true, 3, ""},
    {"VersusAlone", "versus\n", true, 0, ""},
    {"VersusOneFieldShort", "versus\n2 1 4 8\n", false, 0, "line 2: expected five numbers"},
    {"VersusOnePlayerLine", "versus\n2 1 4\n", false, 0, "line 2: expected five"},
    {"VersusSecondMaskTooBig", "versus\n1 0 0 16 0\n", false, 0, "line 2: direction mask"},
    {"VersusSecondButtonsNegative", "versus\n1 0 0 0 -1\n", false, 0, "line 2: buttons"},
    {"VersusAfterInput", "1 0 0\nversus\n", false, 0, "line 2: \"versus\" must come"},
    {"VersusTwice", "versus\nversus\n", false, 0, "line 2:"},
    {"VersusSeed", "versus\nseed 4294967295\n2 1 4 8 0\n", true, 2, ""},
    {"VersusSeedOne", "versus\nseed 1\n", true, 0, ""},
    {"SeedWithoutVersus", "seed 5\n1 0 0\n", false, 0, "line 1: \"seed\" must come once"},
    {"SeedZero", "versus\nseed 0\n", false, 0, "line 2: seed must be 1 to 4294967295"},
    {"SeedBeyond32Bits", "versus\nseed 4294967296\n", false, 0, "line 2: seed must be"},
    {"SeedNegative", "versus\nseed -7\n", false, 0, "line 2: seed must be"},
    {"SeedWithoutNumber", "versus\nseed\n", false, 0, "line 2: seed must be"},
    {"SeedAndMore", "versus\nseed 5 6\n", false, 0, "line 2: seed must be"},
    {"SeedTwice", "versus\nseed 5\nseed 6\n", false, 0, "line 3: \"seed\" must come once"},
    {"SeedAfterInput", "versus\n1 0 0 0 0\nseed 5\n", false, 0, "line 3: \"seed\""},
    {"SeedThroughSetup", "versus\nsetup\nseed 5\n", false, 0, "line 3: \"seed\""},
    {"SetupAfterSeed", "versus\nseed 5\nsetup\n", false, 0, "line 3: \"setup\""},
    {"OnePlayerWithFiveNumbers", "1 0 0 0 0\n", false, 0, "line 1: expected three"},
    {"StartLevel", "# made at level 3\nstart_level 3\n2 0 0\n", true, 2, ""},
    {"StartLevelAlone", "start_level 6", true, 0, ""},
    {"StartLevelAfterInput", "2 0 0\nstart_level 3\n", false, 0, "line 2: start_level"},
    {"StartLevelTwice", "start_level 2\nstart_level 3\n", false, 0, "line 2: start_level"},
    {"StartLevelBeyondSix", "start_level 7\n", false, 0, "line 1: start_level must be 1 to 6"},
    {"StartLevelZero", "start_level 0\n", false, 0, "line 1: start_level"},
    {"StartLevelWithoutNumber", "start_level\n", false, 0, "line 1: start_level"},
    {"StartLevelAndMore", "start_level 2 3\n", false, 0, "line 1: start_level"},
};

class ReplayParse : public testing::TestWithParam<ParseCase> {};

// Parses each row's text into a replay that already holds a frame, then checks either the new
// length or the error. The verdict is an ASSERT because the branch below means nothing once it
// differs.
TEST_P(ReplayParse, AcceptsOrNamesTheLine) {
  const ParseCase& c = GetParam();
  // The frame put in here makes both outcomes visible. A refused text that had cleared or half
  // filled the replay would no longer equal before, and an accepted one must replace the frame,
  // not add to it: the Empty row expects length 0.
  Replay before;
  before.append({2, 4});
  Replay out = before;
  std::string error;
  ASSERT_EQ(Replay::parse(c.text, out, error), c.ok) << error;
  if (c.ok) {
    EXPECT_EQ(out.length(), c.length);
  } else {
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(out, before) << "a refused text leaves the replay alone";
  }
}

// The lambda makes the row's name the suffix of its test name. Google Test takes only letters,
// digits and underscores there and wants each name once, so a new row needs a name of its own
// without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayParse, testing::ValuesIn(ParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Looks frames up by number in a replay of three runs. Numbers start at 1: the first run covers
// frames 1 and 2, the second 3 to 5, the third only 6.
TEST(Replay, FramesFollowRunsAndNothingIsHeldOutside) {
  Replay replay;
  std::string error;
  ASSERT_TRUE(Replay::parse("2 1 0\n3 2 4\n1 0 256\n", replay, error)) << error;
  ASSERT_EQ(replay.length(), 6u);
  const struct {
    uint64_t k;
    ReplayFrame expected;
  } cases[] = {
      {0, {0, 0}},   {1, {1, 0}}, {2, {1, 0}},    {3, {2, 4}},          {5, {2, 4}},
      {6, {0, 256}}, {7, {0, 0}}, {1000, {0, 0}}, {UINT64_MAX, {0, 0}},
  };
  // Frame 0, frame 7 and anything later must read as nothing held instead of repeating the nearest
  // run. UINT64_MAX is there so that arithmetic on the number cannot wrap round into a real run.
  for (const auto& c : cases) EXPECT_EQ(replay.frame(c.k), c.expected) << "frame " << c.k;
  // Without a single run even frame 1 lies outside.
  EXPECT_EQ(Replay().frame(1), (ReplayFrame{0, 0}));
}

// Only neighbours merge. The seven frames become four runs, and the second stretch of {1, 0} stays
// apart from the first because {2, 4} lies between them.
TEST(Replay, AppendMergesRunsAndSerializesThem) {
  Replay recorded;
  for (ReplayFrame f : {ReplayFrame{1, 0}, ReplayFrame{1, 0}, ReplayFrame{2, 4}, ReplayFrame{1, 0},
                        ReplayFrame{1, 0}, ReplayFrame{1, 0}, ReplayFrame{0, 260}}) {
    recorded.append(f);
  }
  EXPECT_EQ(recorded.length(), 7u);
  EXPECT_EQ(recorded.serialize(), "2 1 0\n1 2 4\n3 1 0\n1 0 260\n");
  // Runs of 2 and 1 come first, so frame 4 is the first of the third run and shows that the lookup
  // adds up the counts before it.
  EXPECT_EQ(recorded.frame(4), (ReplayFrame{1, 0}));
  EXPECT_EQ(recorded.frame(7), (ReplayFrame{0, 260}));

  Replay reread;
  std::string error;
  ASSERT_TRUE(Replay::parse(recorded.serialize(), reread, error)) << error;
  EXPECT_EQ(reread, recorded);
}

// A replay made so far has no header and starts at level 1; a recording at
// another level writes its header first and reads back the same.
TEST(Replay, TheStartLevelReadsBackAsWritten) {
  Replay plain;
  std::string error;
  ASSERT_TRUE(Replay::parse("5 0 4\n", plain, error)) << error;
  EXPECT_EQ(plain.startLevel(), 1);
  EXPECT_EQ(plain.serialize(), "5 0 4\n");

  Replay recorded = plain;
  // The level can be set with frames already in, unlike setVersus and setSeed, which have no
  // effect by then. The header still comes out ahead of the input, where the parser demands it.
  recorded.setStartLevel(4);
  EXPECT_EQ(recorded.serialize(), "start_level 4\n5 0 4\n");
  Replay back;
  ASSERT_TRUE(Replay::parse(recorded.serialize(), back, error)) << error;
  EXPECT_EQ(back, recorded);
  EXPECT_EQ(back.startLevel(), 4);
}

// The key is part of what makes two frames equal. The F1 frame and the one after it hold the same
// mask and buttons but stay separate runs, while the two PageUp frames merge into one with count
// 2.
TEST(Replay, TheKeyColumnReadsBackAsWritten) {
  Replay recorded;
  for (ReplayFrame f :
       {ReplayFrame{0, 0, platform::Key::F1}, ReplayFrame{0, 0},
        ReplayFrame{1, 0, platform::Key::PageUp}, ReplayFrame{1, 0, platform::Key::PageUp},
        ReplayFrame{0, 4, platform::Key::Keypad4}, ReplayFrame{0, 0, platform::Key::M}}) {
    recorded.append(f);
  }
  EXPECT_EQ(recorded.serialize(),
            "1 0 0 key=F1\n1 0 0\n2 1 0 key=PageUp\n1 0 4 key=Keypad4\n1 0 0 key=M\n");
  Replay reread;
  std::string error;
  ASSERT_TRUE(Replay::parse(recorded.serialize(), reread, error)) << error;
  EXPECT_EQ(reread, recorded);
  // Frame 4 is the second of the merged PageUp run, so the key must hold for a run's whole length
  // and not just its first frame.
  EXPECT_EQ(reread.frame(4).key, platform::Key::PageUp);
  EXPECT_EQ(reread.frame(5).key, platform::Key::Keypad4);
}

// The versus flag has to be set before the first append. In ReplayFrame the key comes third, ahead
// of the second player's mask and buttons, but in the text it comes last, after all five numbers.
// Key::Count stands for no key and writes no column.
TEST(Replay, AVersusReplayKeepsBothPlayersAndReadsBackAsWritten) {
  Replay recorded;
  recorded.setVersus(true);
  for (ReplayFrame f : {ReplayFrame{1, 0, platform::Key::Count, 2, 4}, ReplayFrame{1, 0},
                        ReplayFrame{1, 0}, ReplayFrame{0, 0, platform::Key::F1, 8, 256}}) {
    recorded.append(f);
  }
  // Runs long enough to be packed, so the second player's values go through it too.
  for (int i = 0; i < 200; ++i) recorded.append({i % 3, 0, platform::Key::Count, i % 5, 8});
  const std::string text = recorded.serialize();
  // 46 characters are exactly the header and the first three runs: 7 + 10 + 10 + 19. A change to
  // those lines must change the length too.
  EXPECT_EQ(text.substr(0, 46), "versus\n1 1 0 2 4\n2 1 0 0 0\n1 0 0 8 256 key=F1\n");
  Replay reread;
  std::string error;
  ASSERT_TRUE(Replay::parse(text, reread, error)) << error;
  EXPECT_TRUE(reread.versus());
  EXPECT_EQ(reread, recorded);
  EXPECT_EQ(reread.frame(1), (ReplayFrame{1, 0, platform::Key::Count, 2, 4}));
  EXPECT_EQ(reread.frame(4), (ReplayFrame{0, 0, platform::Key::F1, 8, 256}));
  // Four frames come before the loop, so its step i is frame 5 + i. Step 137 is frame 142 and
  // holds mask 2 for both players, far enough in to test the lookup among many runs.
  EXPECT_EQ(reread.frame(5 + 137), (ReplayFrame{137 % 3, 0, platform::Key::Count, 137 % 5, 8}));
  // A one-player replay says nothing of a second player.
  Replay single;
  single.append({1, 4});
  EXPECT_FALSE(single.versus());
  EXPECT_EQ(single.serialize(), "1 1 4\n");
  single.setVersus(true);  // too late: its frames are written already
  EXPECT_FALSE(single.versus());
}

// Seed 1 writes no line, and the text without one must still read back equal to the recording. Any
// other seed gets a line straight after "versus", up to the largest 32-bit value.
TEST(Replay, AVersusSeedIsWrittenOnlyWhenItIsNotTheLoadingFramesOwn) {
  struct Case {
    uint32_t seed;
    const char* text;
  };
  for (const Case& c : {Case{1, "versus\n3 1 0 2 4\n"}, Case{77, "versus\nseed 77\n3 1 0 2 4\n"},
                        Case{UINT32_MAX, "versus\nseed 4294967295\n3 1 0 2 4\n"}}) {
    Replay recorded;
    recorded.setVersus(true);
    recorded.setSeed(c.seed);
    for (int i = 0; i < 3; ++i) recorded.append({1, 0, platform::Key::Count, 2, 4});
    recorded.setSeed(5);  // too late: its frames are in
    EXPECT_EQ(recorded.seed(), c.seed);
    EXPECT_EQ(recorded.serialize(), c.text);
    Replay reread;
    std::string error;
    ASSERT_TRUE(Replay::parse(recorded.serialize(), reread, error)) << error;
    EXPECT_EQ(reread, recorded);
  }
  // Neither a one-player replay nor one through the setup screen takes one.
  Replay single;
  single.setSeed(9);
  EXPECT_EQ(single.seed(), Replay::VersusRunSeed);
  Replay setup;
  setup.setVersus(true);
  setup.setThroughSetup(true);
  // The setup flag is already on, so this call is ignored. The parser keeps the same rule by
  // refusing a seed line after "setup".
  setup.setSeed(9);
  EXPECT_EQ(setup.seed(), Replay::VersusRunSeed);
  EXPECT_EQ(setup.serialize(), "versus\nsetup\n");
}

// Neither the zero-count line nor the comment may split a run: 1 + 2 frames of the same input must
// equal a single run of 3, both when compared and when written out.
TEST(Replay, ParseMergesEqualNeighboursLikeAppend) {
  Replay split, whole;
  std::string error;
  ASSERT_TRUE(Replay::parse("1 1 0\n0 3 3\n# note\n2 1 0\n", split, error)) << error;
  ASSERT_TRUE(Replay::parse("3 1 0\n", whole, error)) << error;
  EXPECT_EQ(split, whole);
  EXPECT_EQ(split.serialize(), "3 1 0\n");
}

TEST(Replay, SaveAndLoadThroughAFile) {
  // The process id in the folder's name keeps test processes running at the same time out of each
  // other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pelundario-replay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "game.rep").string();

  Replay recorded;
  // The mask changes every 7 steps and the buttons every 50, so runs differ in length. Steps 98 to
  // 104 share mask 14 but split at 100, where the buttons go from 4 to 0.
  for (int i = 0; i < 500; ++i) recorded.append({(i / 7) % 16, (i / 50) % 2 ? 4 : 0});
  platform::FileWriter writer;
  ASSERT_TRUE(recorded.save(path, writer));
  Replay loaded;
  std::string error;
  ASSERT_TRUE(Replay::load(path, loaded, error)) << error;
  EXPECT_EQ(loaded, recorded);

  std::filesystem::remove(path);
  // A missing file is reported by its path, and the replay loaded before it must survive the
  // failure.
  EXPECT_FALSE(Replay::load(path, loaded, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(loaded, recorded);
  std::filesystem::remove_all(dir);
}

// Files are read in pieces of 64 KiB: lines cut between two pieces, and
// runs found again past many packed runs, must come out as from one text.
TEST(Replay, ALongFileReadsAsItsWholeText) {
  std::string text;
  std::vector<ReplayFrame> expected;
  // Builds the text and, beside it, the plain list of frames it stands for, so the check does not
  // rely on Replay itself. Step 5 gives "3   5 185 key=M" and three entries in expected. The
  // comment lines vary in length, which shifts where the pieces cut.
  for (int i = 0; text.size() < 300 * 1024; ++i) {
    const ReplayFrame f{i % 16, (i * 37) % 1000,
                        i % 5 == 0 ? platform::Key::M : platform::Key::Count};
    const int count = 1 + i % 3;
    text += std::to_string(count) + "   " + std::to_string(f.directionMask) + " " +
            std::to_string(f.buttons) + (f.key == platform::Key::M ? " key=M" : "") + "\n";
    if (i % 7 == 0) text += "# " + std::string(static_cast<size_t>(i % 200), 'c') + "\n";
    for (int j = 0; j < count; ++j) expected.push_back(f);
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pelundario-replay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "long.rep").string();
  // The unnamed stream is closed at the end of this statement, so the whole text is in the file
  // before load opens it.
  std::ofstream(path, std::ios::binary) << text;

  Replay parsed, loaded;
  std::string error;
  ASSERT_TRUE(Replay::parse(text, parsed, error)) << error;
  ASSERT_TRUE(Replay::load(path, loaded, error)) << error;
  EXPECT_EQ(loaded, parsed);
  ASSERT_EQ(loaded.length(), expected.size());
  // Frames count from 1 and the vector from 0, hence k - 1. ASSERT stops at the first wrong frame
  // instead of reporting thousands.
  for (size_t k = 1; k <= expected.size(); ++k) {
    ASSERT_EQ(loaded.frame(k), expected[k - 1]) << "frame " << k;
  }

  // A bad line past the first piece is named by its number in the file.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  // The text ends in a newline, so this two-field line becomes line number lines + 1, with the
  // comment lines counted in.
  std::ofstream(path, std::ios::binary | std::ios::app) << "1 0\n";
  EXPECT_FALSE(Replay::load(path, loaded, error));
  EXPECT_NE(error.find("line " + std::to_string(lines + 1) + ":"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pelundario
