// The pelundario executable's command line: bad arguments and bad replays
// end with one line on stderr, exit code 2 and no file written; a headless
// run writes what it was asked for; a recording replays the same game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game_dir.h"

namespace pelundario::testing {
namespace {

namespace fs = std::filesystem;

const std::string Binary = std::string(PELUNDARIO_BINARY_DIR) + "/game/pelundario";

struct Result {
  int exitCode = -1;
  std::string out;
  std::string err;
};

void writeText(const std::string& path, const std::string& text) {
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before a game is started on it.
  std::ofstream(path, std::ios::binary) << text;
}

// Runs the game in the current directory; its output goes outside it. With
// limitKiB, in that much address space; with seconds, killed after so long
// (exit code 124).
Result runGameLimited(int limitKiB, const std::string& args, int seconds = 0) {
  const std::string outPath = "/tmp/pelundario-cli-" + std::to_string(::getpid()) + ".out";
  const std::string errPath = "/tmp/pelundario-cli-" + std::to_string(::getpid()) + ".err";
  const std::string limit = limitKiB > 0 ? "ulimit -v " + std::to_string(limitKiB) + "; " : "";
  const std::string timeout = seconds > 0 ? "timeout " + std::to_string(seconds) + " " : "";
  const std::string command =
      limit + timeout + Binary + " " + args + " >" + outPath + " 2>" + errPath;
  const int status = std::system(command.c_str());
  Result r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readText(outPath);
  r.err = readText(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return r;
}

Result runGame(const std::string& args) {
  return runGameLimited(0, args);
}

// Directory iteration has no defined order, so the names are sorted to make two listings
// comparable. Subfolders appear by name but are not entered, and a change of a file's content does
// not show.
std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct BadCase {
  const char* name;
  const char* replayText;  // nullptr: no replay file is made
  const char* args;
};

class BadCommand : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommand, OneLineOnStderrExitTwoNothingWritten) {
  const BadCase& c = GetParam();
  GameDir dir;
  if (c.replayText != nullptr) writeText(dir.file("in.replay"), c.replayText);
  const std::vector<std::string> before = filesIn(dir.path());
  const Result r = runGame(c.args);
  EXPECT_EQ(r.exitCode, 2);
  if (c.replayText != nullptr) {
    EXPECT_EQ(readText(dir.file("in.replay")), c.replayText);
  }
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_EQ(filesIn(dir.path()), before);
}

// Asks for three outputs at once, so that a run which creates one of them before it refuses its
// input shows up in the folder listing.
constexpr const char* Outputs =
    "--headless --replay in.replay --trace t.jsonl --screenshot s.bmp --wav s.wav";

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommand,
    ::testing::Values(
        BadCase{"Garbage", "10 0 0\nhello world\n", Outputs},
        BadCase{"TwoNumbers", "10 0\n", Outputs}, BadCase{"NegativeCount", "-5 0 0\n", Outputs},
        BadCase{"HugeCount", "99999999999999999999999 0 0\n", Outputs},
        BadCase{"CountBeyondTheLimit", "100000001 0 0\n", Outputs},
        BadCase{"MaskOutOfRange", "5 16 0\n", Outputs},
        BadCase{"NegativeButtons", "5 0 -4\n", Outputs}, BadCase{"MissingReplay", nullptr, Outputs},
        BadCase{"ReplayIsADirectory", nullptr, "--headless --replay img --trace t.jsonl"},
        BadCase{"UnknownOption", "5 0 0\n", "--headless --replay in.replay --fast"},
        BadCase{"HeadlessWithoutReplay", nullptr, "--headless --trace t.jsonl"},
        BadCase{"NegativeFrames", "5 0 0\n", "--headless --replay in.replay --frames -1"},
        BadCase{"FramesNotANumber", "5 0 0\n", "--headless --replay in.replay --frames 1e3"},
        BadCase{"OptionWithoutValue", "5 0 0\n", "--headless --replay in.replay --trace"},
        BadCase{"TraceWithoutHeadless", "5 0 0\n", "--replay in.replay --trace t.jsonl"},
        BadCase{"WindowedMissingReplay", nullptr, "--replay nothing.replay"},
        // About 6.9 hours of sound: more than the 4 GiB of a WAV file.
        BadCase{"WavOverFourGiB", "1500000 0 0\n", Outputs},
        BadCase{"WavOverFourGiBByFrames", "5 0 0\n",
                "--headless --replay in.replay --frames 1500000 --trace t.jsonl --wav s.wav"},
        BadCase{"WavIntoAMissingFolder", "5 0 0\n",
                "--headless --replay in.replay --trace t.jsonl --wav no/dir/s.wav"},
        BadCase{"ScaleTooLarge", nullptr, "--scale 17"},
        BadCase{"ScaleNotANumber", nullptr, "--scale big"},
        BadCase{"ScaleHeadless", "5 0 0\n", "--headless --replay in.replay --scale 2"},
        BadCase{"FullscreenHeadless", "5 0 0\n", "--headless --replay in.replay --fullscreen"},
        BadCase{"SettingsWithoutValue", "5 0 0\n", "--headless --replay in.replay --settings"},
        BadCase{"DemoHeadless", "5 0 0\n", "--headless --replay in.replay --demo"},
        BadCase{"DemoWithAReplay", "5 0 0\n", "--demo --replay in.replay"},
        BadCase{"DemoWhileRecording", nullptr, "--demo --record out.replay"},
        BadCase{"VersusWithAReplay", "versus\n5 0 0 0 0\n", "--versus --replay in.replay"},
        BadCase{"VersusDemo", nullptr, "--versus --demo"},
        BadCase{"VersusLineOfThree", "versus\n5 0 0\n", Outputs},
        // Outputs are opened before the first frame: a wrong folder costs no
        // run, and no ranking.dat is written.
        BadCase{"ScreenshotIntoAMissingFolder", "5 0 0\n",
                "--headless --replay in.replay --screenshot no/s.bmp"},
        BadCase{"SoundIntoAMissingFolder", "5 0 0\n",
                "--headless --replay in.replay --trace t.jsonl --wav no/s.wav"},
        BadCase{"RecordingIntoAMissingFolder", "5 0 0\n",
                "--headless --replay in.replay --screenshot s.bmp --record no/r.replay"},
        BadCase{"TraceIntoAMissingFolder", "5 0 0\n",
                "--headless --replay in.replay --trace no/t.jsonl"},
        BadCase{"ScreenshotOntoAFolder", "5 0 0\n",
                "--headless --replay in.replay --screenshot img"},
        BadCase{"WindowedRecordingIntoAMissingFolder", nullptr, "--record no/r.replay"},
        // An output over the replay being played would lose it.
        BadCase{"TraceOverTheReplay", "5 0 0\n", "--headless --replay in.replay --trace in.replay"},
        BadCase{"WavOverTheReplay", "5 0 0\n", "--headless --replay in.replay --wav ./in.replay"},
        BadCase{"RecordOverTheReplay", "5 0 0\n",
                "--headless --replay in.replay --record ../$(basename $PWD)/in.replay"},
        BadCase{"WindowedRecordOverTheReplay", "5 0 0\n", "--replay in.replay --record in.replay"},
        BadCase{"ArenaWithoutHeadless", nullptr, "--arena 5 none"},
        BadCase{"ArenaLevelTooHigh", nullptr, "--headless --arena 6 none"},
        BadCase{"ArenaFirstSideNone", nullptr, "--headless --arena none 5"},
        BadCase{"ArenaOneLevel", nullptr, "--headless --arena 5"},
        BadCase{"ArenaNoMatches", nullptr, "--headless --arena 5 none --matches 0"},
        BadCase{"ArenaWithAReplay", "5 0 0\n", "--headless --arena 5 none --replay in.replay"},
        BadCase{"ArenaWithATrace", nullptr, "--headless --arena 5 none --trace t.jsonl"},
        BadCase{"SeedWithoutArena", "5 0 0\n", "--headless --replay in.replay --seed 3"},
        BadCase{"ComputerWithoutVersus", nullptr, "--computer 3"},
        BadCase{"ComputerLevelTooHigh", nullptr, "--versus --computer 6"},
        BadCase{"ComputerOnAOnePlayerReplay", "5 0 0\n",
                "--headless --replay in.replay --computer 3 --trace t.jsonl"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening a FIFO that has no writer blocks, and reading /dev/zero never ends, so a game that read
// first and checked later would hang here rather than fail.
TEST(Command, ReplaysThatAreDevicesOrTooLargeAreRefusedAtOnce) {
  GameDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo.replay").c_str(), 0600), 0);
  // The device reports a size of 0, so a size limit alone would let it through; the file's type
  // has to be checked, and on the link's target.
  fs::create_symlink("/dev/zero", dir.file("zero.replay"));
  {
    // Sparse: 256 MiB and one byte, of which nothing need be read.
    std::ofstream big(dir.file("big.replay"), std::ios::binary);
    // Seeking past the end and writing one byte leaves a hole in front of it. The enclosing block
    // closes the stream, so the full size is on disk before the game looks at it.
    big.seekp(256 * 1024 * 1024);
    big.put('\n');
  }
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"fifo.replay", "not a regular file"},
      {"zero.replay", "not a regular file"},
      {"big.replay", "larger than"},
  };
  for (const auto& c : cases) {
    const Result r = runGame(std::string("--headless --replay ") + c.file);
    EXPECT_EQ(r.exitCode, 2) << c.file;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.file << ": " << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_FALSE(dir.exists("ranking.dat"));
}

// The arena needs no data and writes nothing but its lines; the same seed
// plays the same games.
TEST(Command, ArenaAloneEndsWithItsTallyAndRepeats) {
  GameDir dir;
  const std::vector<std::string> before = filesIn(dir.path());
  const Result r = runGame("--headless --arena 1 none --matches 2 --seed 4");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const size_t last = r.out.rfind('\n', r.out.size() - 2);
  const std::string lastLine = r.out.substr(last + 1);
  EXPECT_NE(r.out.find("game 2: "), std::string::npos) << r.out;
  EXPECT_TRUE(lastLine.starts_with("A wins ")) << lastLine;
  EXPECT_NE(lastLine.find(", B wins "), std::string::npos) << lastLine;
  EXPECT_NE(lastLine.find(", draws 0\n"), std::string::npos) << lastLine;
  EXPECT_EQ(runGame("--headless --arena 1 none --matches 2 --seed 4").out, r.out);
  EXPECT_EQ(filesIn(dir.path()), before);
}

// The largest replay the game takes, with the input changing every frame:
// its runs must fit in well under its own size, and where even that is not
// to be had the file is refused like a damaged one, never a crash.
TEST(Command, TheLargestReplayFitsAndTooLittleMemoryRefusesIt) {
  GameDir dir;
  {
    std::ofstream big(dir.file("big.replay"), std::ios::binary);
    const std::string pair = "1 1 0\n1 2 0\n";
    std::string block;
    for (int i = 0; i < 4096; ++i) block += pair;
    for (size_t written = 0; written + block.size() <= 256u * 1024 * 1024;
         written += block.size()) {
      big << block;
    }
  }
  // Address space in KiB; the game without a replay takes a few MB. The
  // file is 256 MiB: its 44.7 million runs must take less.
  const struct {
    int limitKiB;
    int exitCode;
  } cases[] = {{320000, 0}, {60000, 2}};
  for (const auto& c : cases) {
    const Result r = runGameLimited(c.limitKiB, "--headless --replay big.replay --frames 1");
    EXPECT_EQ(r.exitCode, c.exitCode) << c.limitKiB << " KiB: " << r.err;
    if (c.exitCode == 2) {
      EXPECT_NE(r.err.find("big.replay"), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
  }
}

TEST(Command, HelpListsEveryOptionAndVersionPrintsIt) {
  const Result help = runGame("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option :
       {"--headless", "--replay", "--frames", "--trace", "--screenshot", "--wav", "--record",
        "--demo", "--versus", "--settings", "--scale", "--fullscreen", "--window", "--help",
        "--version", "--arena", "--matches", "--seed", "--computer",
        // The files in use: the build's game folder holds the data.
        "\n  data      ", "/game\n", "\n  ranking   ", "/game/ranking.dat\n", "\n  settings  "}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const Result version = runGame("--version");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("pelundario ") + PELUNDARIO_VERSION_TEXT + "\n");
}

// With SDL there is no display to open the window on, which is no error;
// a build without SDL has no window at all and says so as for a bad command.
TEST(Command, NoWindowPossibleEndsWithoutAGame) {
  GameDir dir;
  const std::string errPath = "/tmp/pelundario-cli-" + std::to_string(::getpid()) + ".nowindow";
  // Both display variables are removed and the x11 driver is forced, so that no window opens even
  // when the tests run on a desktop. The line is built here because runGame puts nothing in front
  // of the program.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + Binary +
                              " >/dev/null 2>" + errPath;
  const int status = std::system(command.c_str());
  const std::string err = readText(errPath);
  fs::remove(errPath);
  ASSERT_TRUE(WIFEXITED(status));
  // A plain if on the macro rather than #if, so both branches are compiled in every build.
  if (PELUNDARIO_HAS_SDL) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
  } else {
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(err.find("built without SDL"), std::string::npos) << err;
  }
  EXPECT_FALSE(dir.exists("ranking.dat")) << "no window, so no game and nothing to save";
}

// A closed terminal (SIGHUP) ends a run as SIGTERM and SIGINT do.
TEST(Command, SigtermSigintOrSighupDuringAHeadlessRunSavesAndExitsZero) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
  SCOPED_TRACE(signal);
  GameDir dir;
  writeText(dir.file("in.replay"), "20 0 0\n1 0 4\n9999999 0 0\n");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl(Binary.c_str(), Binary.c_str(), "--headless", "--replay", "in.replay", "--trace",
            "t.jsonl", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Signalled once it is well into the game.
  int status = 0;
  while (!dir.exists("t.jsonl") || fs::file_size(dir.file("t.jsonl")) < 1'000'000) {
    ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the run ended before the signal";
    ::usleep(10'000);
  }
  ::kill(child, signal);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(dir.exists("ranking.dat"));
  EXPECT_EQ(fs::file_size(dir.file("ranking.dat")), 64u);
  }
}

// Another process keeping ranking.dat.lock (here this test, from another
// open of the file) costs a run a few seconds, never the whole run: the
// save that cannot have the lock fails like one that cannot write.
TEST(Command, ALockKeptByAnotherProcessDelaysARunOnlyAFewSeconds) {
  GameDir dir;
  writeText(dir.file("in.replay"), "20 0 0\n");
  const int holder = ::open(dir.file("ranking.dat.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  const Result r = runGameLimited(0, "--headless --replay in.replay", 30);
  ::close(holder);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("ranking.dat.lock is held by another process"), std::string::npos) << r.err;
  EXPECT_FALSE(dir.exists("ranking.dat")) << "written without the lock";
}

// Frames 1..N of the loading, the title, Endless chosen, a few moves.
constexpr const char* ShortGame =
    "# title, choose Endless, play\n"
    "20 0 0\n2 0 4\n30 0 0\n3 1 0\n40 0 0\n2 0 8\n60 8 0\n50 0 0\n";
// One term for each line of ShortGame, 207 in all; a change of the replay text must be made here
// as well.
constexpr int ShortGameFrames = 20 + 2 + 30 + 3 + 40 + 2 + 60 + 50;

// A full disk (here a file size limit, with its signal ignored so writes
// fail as on a full disk): what could not be finished is removed, not left
// empty or cut; a device named as an output is never removed.
TEST(Command, OutputsThatCannotBeFinishedAreRemoved) {
  GameDir dir;
  writeText(dir.file("in.replay"), ShortGame);
  const std::string errPath = "/tmp/pelundario-cli-" + std::to_string(::getpid()) + ".full";
  const std::string command = "trap '' XFSZ; ulimit -f 64; " + Binary +
                              " --headless --replay in.replay --trace t.jsonl --screenshot s.bmp"
                              " --wav s.wav >/dev/null 2>" + errPath;
  const int status = std::system(command.c_str());
  const std::string err = readText(errPath);
  fs::remove(errPath);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  for (const char* output : {"t.jsonl", "s.bmp", "s.wav"}) {
    EXPECT_FALSE(dir.exists(output)) << output << " was left behind";
  }
  EXPECT_TRUE(dir.exists("ranking.dat")) << "the run itself was saved";

  const Result full = runGame("--headless --replay in.replay --trace /dev/full");
  EXPECT_EQ(full.exitCode, 1) << full.err;
  EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(Command, HeadlessRunWritesTraceScreenshotSoundAndRanking) {
  GameDir dir;
  writeText(dir.file("in.replay"), ShortGame);
  const Result r =
      runGame("--headless --replay in.replay --trace t.jsonl --screenshot s.bmp --wav s.wav");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;

  std::istringstream trace(readText(dir.file("t.jsonl")));
  std::string line, last;
  int lines = 0;
  while (std::getline(trace, line)) {
    ++lines;
    // rfind from position 0 can match only at the start, so this is a prefix test. As lines is
    // raised first, the frame numbers must run 1, 2, 3 without a gap or a repeat.
    EXPECT_EQ(line.rfind("{\"frame\":" + std::to_string(lines) + ",\"state\":", 0), 0u) << line;
    last = line;
  }
  EXPECT_EQ(lines, ShortGameFrames);
  EXPECT_NE(last.find("\"state\":4,\"mode\":0"), std::string::npos) << last;

  const std::string bmp = readText(dir.file("s.bmp"));
  // A BMP starts with a 14-byte file header and a 40-byte info header. The size must be known
  // before single bytes are looked at below.
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<uint8_t>(bmp[28]), 24);  // bits per pixel
  // A row is 640 x 3 = 1920 bytes, already a multiple of 4, so BMP's row padding adds nothing:
  // 691254 bytes in all.
  EXPECT_EQ(bmp.size(), 54u + 640u * 3u * 360u);

  // Frame N runs at its due time; sound is rendered in whole blocks up to it.
  const uint64_t lastMs = 16 + (static_cast<uint64_t>(ShortGameFrames) - 1) * 50 / 3;
  // Rounded up twice, first to samples and then to blocks. For 207 frames lastMs is 16 + 3433 =
  // 3449, which gives 152101 samples, 102 blocks and a file of 612044 bytes.
  const uint64_t samples = (lastMs * 441 + 9) / 10;
  const uint64_t blocks = (samples + 1499) / 1500;
  EXPECT_EQ(fs::file_size(dir.file("s.wav")), 44 + blocks * 1500 * 4);
  EXPECT_EQ(fs::file_size(dir.file("ranking.dat")), 64u);
}

// Frame 150 lies inside the stretch of 60 that begins after frame 97, so the recording has to end
// with a shortened stretch of 53 frames. The second run gets no --frames: the recording alone must
// stop it.
TEST(Command, FramesStopsEarlyAndARecordingReplaysTheSameGame) {
  GameDir dir;
  writeText(dir.file("in.replay"), ShortGame);
  ASSERT_EQ(
      runGame("--headless --replay in.replay --frames 150 --trace a.jsonl --record rec.replay")
          .exitCode,
      0);
  ASSERT_EQ(runGame("--headless --replay rec.replay --trace b.jsonl").exitCode, 0);
  const std::string a = readText(dir.file("a.jsonl"));
  // Also keeps two missing traces, which both read as empty, from passing as equal.
  EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 150);
  EXPECT_EQ(a, readText(dir.file("b.jsonl")));
}

// ---- Where the game finds its data ------------------------------------------

// A copy of the game laid out somewhere, run from an unrelated folder with
// its own home: where did it find the data, and where did the ranking go?
class Layout : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name into its argument, hence the array and not a literal. A fatal
  // failure here keeps the test body from running with an empty root.
  void SetUp() override {
    char pattern[] = "/tmp/pelundario-layout-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root + "/elsewhere");
    fs::create_directories(root + "/home");
    writeText(root + "/elsewhere/in.replay", ShortGame);
  }
  void TearDown() override { fs::remove_all(root); }

  // Copies the game to bin/ and its data to dataAt (empty: nowhere).
  void lay(const std::string& bin, const std::string& dataAt) {
    // create_directories accepts folders that exist, which the portable layout needs: there the
    // program and its data share one folder.
    fs::create_directories(root + "/" + bin);
    fs::copy_file(Binary, root + "/" + bin + "/pelundario");
    if (dataAt.empty()) return;
    fs::create_directories(root + "/" + dataAt);
    for (const char* d : {"img", "bgm"}) {
      fs::copy(dataDir() + "/" + d, root + "/" + dataAt + "/" + d, fs::copy_options::recursive);
    }
  }
  // Runs the copy laid out under bin from elsewhere/, with env as extra assignments for its
  // environment. The output goes one folder up, so that a listing of elsewhere/ shows only what
  // the game left there.
  Result run(const std::string& bin, const std::string& args, const std::string& env = "") {
    const std::string previous = fs::current_path().string();
    // The current directory belongs to the whole process and is passed on to the shell; it is put
    // back after the run because later steps may use relative paths.
    fs::current_path(root + "/elsewhere");
    const std::string game = root + "/" + bin + "/pelundario";
    // The tester's own XDG folders are removed first, so that HOME decides. env applies its
    // removals before the assignments, so a case can still set XDG_DATA_HOME itself.
    const std::string command = "env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME=" + root + "/home " +
                                env + " " + game + " " + args + " >../out 2>../err";
    const int status = std::system(command.c_str());
    fs::current_path(previous);
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readText(root + "/out");
    r.err = readText(root + "/err");
    return r;
  }
  std::string root;
};

TEST_F(Layout, NoDataAnywhereIsOneLineNamingTheFoldersAndExitOne) {
  // This folder is compiled into the program and cannot be moved under root. With the game
  // installed there the data would be found, and the failure this test wants could not happen.
  if (fs::is_directory(std::string(PELUNDARIO_INSTALLED_DATA) + "/img")) {
    GTEST_SKIP() << "the game is installed in " << PELUNDARIO_INSTALLED_DATA;
  }
  lay("prefix/bin", "");
  const Result r = run("prefix/bin", "--headless --replay in.replay");
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  // The four places a message must name: the current folder, the program's own, the share folder
  // beside its bin, and the compiled-in one.
  for (const std::string& folder :
       {root + "/elsewhere", root + "/prefix/bin", root + "/prefix/share/pelundario",
        std::string(PELUNDARIO_INSTALLED_DATA)}) {
    EXPECT_NE(r.err.find(folder), std::string::npos) << folder << " in " << r.err;
  }
  EXPECT_EQ(filesIn(root + "/elsewhere"), std::vector<std::string>{"in.replay"});
  EXPECT_TRUE(fs::is_empty(root + "/home"));
}

struct LayoutCase {
  const char* name;
  const char* bin;
  const char* dataAt;
  const char* env;
  const char* ranking;  // where ranking.dat must be, under root
};

// Layout already derives from ::testing::Test, so the parameter comes through the bare interface;
// TestWithParam would bring in a second Test base.
class Layouts : public Layout, public ::testing::WithParamInterface<LayoutCase> {};

// Checks the ranking's place and that nothing but the trace appears in the current folder, then
// compares that trace with one from the build's own program, so that where the data lies cannot
// change the game.
TEST_P(Layouts, PlayFromAnUnrelatedFolderWithTheRankingInItsPlace) {
  const LayoutCase& c = GetParam();
  lay(c.bin, c.dataAt);
  const Result r = run(c.bin, "--headless --replay in.replay --trace t.jsonl", c.env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.err.empty()) << r.err;
  EXPECT_TRUE(fs::exists(root + "/" + c.ranking)) << c.ranking;
  EXPECT_EQ(filesIn(root + "/elsewhere"), (std::vector<std::string>{"in.replay", "t.jsonl"}));

  // The same game as one played in the build's game folder.
  GameDir dir;
  writeText(dir.file("in.replay"), ShortGame);
  ASSERT_EQ(runGame("--headless --replay in.replay --trace t.jsonl").exitCode, 0);
  EXPECT_EQ(readText(root + "/elsewhere/t.jsonl"), readText(dir.file("t.jsonl")));
}

// $PWD is left for the shell to expand, which it does in elsewhere/, so $PWD/../xdg is the xdg
// folder under root. The case before it has no XDG_DATA_HOME and falls back to .local/share in the
// home folder.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layouts,
    ::testing::Values(
        LayoutCase{"PortableCopy", "portable", "portable", "", "portable/ranking.dat"},
        LayoutCase{"InstalledPrefix", "prefix/bin", "prefix/share/pelundario", "",
                   "home/.local/share/pelundario/ranking.dat"},
        LayoutCase{"InstalledWithXdgDataHome", "prefix/bin", "prefix/share/pelundario",
                   "XDG_DATA_HOME=$PWD/../xdg", "xdg/pelundario/ranking.dat"}),
    [](const auto& info) { return std::string(info.param.name); });

// Headless runs read no settings of the user's; --settings names a file,
// whose bad values are one warning each and change no replay.
TEST_F(Layout, HeadlessReadsOnlyTheSettingsItIsGiven) {
  lay("portable", "portable");
  fs::create_directories(root + "/home/.config/pelundario");
  // The user's file holds the same bad value as mine.ini, so reading it would leave a warning, and
  // the empty stderr of the plain run shows that it was not read.
  writeText(root + "/home/.config/pelundario/settings.ini", "music_volume = 99\n");
  writeText(root + "/elsewhere/mine.ini", "music_volume = 99\nmute = on\n");
  const Result plain = run("portable", "--headless --replay in.replay --trace a.jsonl");
  ASSERT_EQ(plain.exitCode, 0);
  EXPECT_TRUE(plain.err.empty()) << plain.err;
  const Result given =
      run("portable", "--headless --replay in.replay --trace b.jsonl --settings mine.ini");
  ASSERT_EQ(given.exitCode, 0);
  // One warning for two lines: the volume is refused while mute is accepted.
  EXPECT_EQ(std::count(given.err.begin(), given.err.end(), '\n'), 1) << given.err;
  EXPECT_NE(given.err.find("mine.ini line 1: music_volume"), std::string::npos) << given.err;
  // The second run was given mute = on and the first was not, so equal traces show that a setting
  // for the sound leaves the game's course alone.
  EXPECT_EQ(readText(root + "/elsewhere/a.jsonl"), readText(root + "/elsewhere/b.jsonl"));
  EXPECT_EQ(readText(root + "/elsewhere/mine.ini"), "music_volume = 99\nmute = on\n")
      << "reading a settings file never writes it";
}

}  // namespace
}  // namespace pelundario::testing
