// The file layer: path mapping, bounded reads of regular files only,
// replacement that never leaves a half-written or missing file behind nor
// writes through a planted link, and the lock between copies of the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {
namespace {

namespace fs = std::filesystem;

// Runs the file layer against real files, giving each test a new directory that is deleted
// afterwards. Tests set up a state with writeText or direct system calls, call the layer, then
// check the contents and look for leftover names. The steps of a replacement are virtual methods
// of FileWriter, so the subclasses here can break or record one step while replaceFile itself runs
// unchanged. The lock tests call flock on the ".lock" file themselves to act as the other holder.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // directory name.
    std::string pattern = (fs::temp_directory_path() / "pelundario-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void writeText(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }

  // Goes through the readFile under test, with a limit of 1 MiB. A failed read is recorded as a
  // failure and the test goes on with whatever the vector holds.
  std::string readText(const std::string& name) const {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(readFile(path(name), bytes, 1 << 20), ReadResult::Ok) << name;
    return std::string(bytes.begin(), bytes.end());
  }

  // Every name in the directory except the ones the test made itself.
  std::vector<std::string> strayFiles(const std::vector<std::string>& expected) const {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      // Only extra names are collected. An expected file that has vanished goes unnoticed here, so
      // its contents need a check of their own.
      if (std::find(expected.begin(), expected.end(), name) == expected.end())
        stray.push_back(name);
    }
    return stray;
  }

  fs::path dir_;
};

TEST(NativePath, TurnsGameSeparatorsIntoSlashes) {
  // Each backslash becomes one slash and none are merged: the fourth case is a, two backslashes,
  // b, one backslash, and gives a//b/.
  const struct {
    const char* game;
    const char* native;
  } cases[] = {
      {"img\\parts.bmp", "img/parts.bmp"},
      {"bgm\\main.mml", "bgm/main.mml"},
      {"ranking.dat", "ranking.dat"},
      {"a\\\\b\\", "a//b/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(nativePath(c.game), c.native) << c.game;
}

TEST_F(FilesTest, ReadsWholeFilesIncludingEmptyAndBinaryOnes) {
  std::string big(200000, '\0');
  // Since 7 is odd, i * 7 runs through all 256 byte values every 256 steps, so NULs, line ends and
  // high bytes all occur.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  writeText("big.bin", big);
  writeText("empty", "");
  EXPECT_EQ(readText("big.bin"), big);
  EXPECT_EQ(readText("empty"), "");
}

TEST_F(FilesTest, WriteCreatesOrTruncatesAndFailsWithoutItsFolder) {
  const std::string text = "second";
  // The old text is longer than the 6 bytes written next, so a write that did not truncate would
  // leave a visible tail.
  writeText("out.bin", "a longer first content");
  EXPECT_TRUE(
      writeFile(path("out.bin"), reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  EXPECT_EQ(readText("out.bin"), text);
  EXPECT_FALSE(writeFile(path("no-such-folder/out.bin"),
                         reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST_F(FilesTest, ReadFailureLeavesOutputUntouched) {
  fs::create_directory(path("sub"));
  for (const std::string name : {"missing", "sub"}) {
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_NE(readFile(path(name), out, 100), ReadResult::Ok) << name;
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << name;
  }
}

TEST_F(FilesTest, ReplaceCreatesOrOverwritesAndLeavesNoTemporary) {
  FileWriter writer;
  const std::string first = "first contents, longer than the second";
  const std::string second = "second";
  ASSERT_TRUE(writer.replaceFile(path("ranking.dat"),
                                 reinterpret_cast<const uint8_t*>(first.data()), first.size()));
  EXPECT_EQ(readText("ranking.dat"), first);
  ASSERT_TRUE(writer.replaceFile(path("ranking.dat"),
                                 reinterpret_cast<const uint8_t*>(second.data()), second.size()));
  EXPECT_EQ(readText("ranking.dat"), second);
  // A null pointer is accepted together with size 0 and leaves an empty file.
  ASSERT_TRUE(writer.replaceFile(path("ranking.dat"), nullptr, 0));
  EXPECT_EQ(readText("ranking.dat"), "");
  EXPECT_TRUE(strayFiles({"ranking.dat"}).empty());
}

TEST_F(FilesTest, ReplaceWorksOnARelativeNameInTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  FileWriter writer;
  const uint8_t data[] = {'o', 'k'};
  const bool ok = writer.replaceFile("here.dat", data, sizeof data);
  // The working directory belongs to the whole process. It is put back before the assertion,
  // because a failed ASSERT leaves the test at once and later tests would start in a deleted
  // directory.
  fs::current_path(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(readText("here.dat"), "ok");
  EXPECT_TRUE(strayFiles({"here.dat"}).empty());
}

TEST_F(FilesTest, CreateDirectoryMakesOneLevelOnly) {
  writeText("file", "x");
  FileWriter writer;
  EXPECT_EQ(writer.createDirectory(path("new")), DirectoryMade::Created);
  EXPECT_TRUE(fs::is_directory(path("new")));
  EXPECT_EQ(writer.createDirectory(path("new")), DirectoryMade::AlreadyThere);
  // AlreadyThere means that the name is taken, not that it is a directory.
  EXPECT_EQ(writer.createDirectory(path("file")), DirectoryMade::AlreadyThere);
  EXPECT_TRUE(fs::is_regular_file(path("file"))) << "a file of that name stays a file";
  // The missing parent is not created along the way, which the next check confirms.
  EXPECT_EQ(writer.createDirectory(path("missing/child")), DirectoryMade::Failed);
  EXPECT_FALSE(fs::exists(path("missing")));
}

// Makes one chosen step fail after doing part of its work, as a full disk
// or a crashed rename would.
class FailingWriter : public FileWriter {
 public:
  enum class Fail { Write, Rename };
  explicit FailingWriter(Fail fail) : fail_(fail) {}
  int removed = 0;

 protected:
  bool writeTemporary(const std::string& path, const uint8_t* data, size_t size,
                      std::string& tempPath) override {
    // The real step runs with half the data before failure is reported, so there is a partial
    // temporary for replaceFile to clean up.
    if (fail_ == Fail::Write) {
      FileWriter::writeTemporary(path, data, size / 2, tempPath);
      return false;
    }
    return FileWriter::writeTemporary(path, data, size, tempPath);
  }
  bool renameOver(const std::string& tempPath, const std::string& path) override {
    // Fails without calling the real rename, so the complete temporary is still there and the
    // target has not been touched.
    if (fail_ == Fail::Rename) return false;
    return FileWriter::renameOver(tempPath, path);
  }
  void removeTemporary(const std::string& tempPath) override {
    // Counts the call and still removes the file, so a test can check both that cleanup was asked
    // for and that it left nothing.
    ++removed;
    FileWriter::removeTemporary(tempPath);
  }

 private:
  Fail fail_;
};

TEST_F(FilesTest, AFailedStepKeepsTheOldFileWholeAndRemovesTheTemporary) {
  for (const auto fail : {FailingWriter::Fail::Write, FailingWriter::Fail::Rename}) {
    writeText("ranking.dat", "old contents");
    // A new writer for each kind of failure starts the count at 0, so exactly one removal is
    // expected from either path.
    FailingWriter writer(fail);
    const std::string fresh = "new contents that never land";
    EXPECT_FALSE(writer.replaceFile(path("ranking.dat"),
                                    reinterpret_cast<const uint8_t*>(fresh.data()), fresh.size()));
    EXPECT_EQ(writer.removed, 1);
    EXPECT_EQ(readText("ranking.dat"), "old contents");
    EXPECT_TRUE(strayFiles({"ranking.dat"}).empty());
  }
}

TEST_F(FilesTest, ReplaceFailsWhereTheSystemRefuses) {
  fs::create_directory(path("taken"));
  const uint8_t data[] = {1};
  FileWriter writer;
  // A directory in the way fails the rename; a missing directory the write.
  EXPECT_FALSE(writer.replaceFile(path("taken"), data, 1));
  EXPECT_TRUE(fs::is_directory(path("taken")));
  EXPECT_FALSE(writer.replaceFile(path("nowhere/ranking.dat"), data, 1));
  // The temporary written before the rename onto the directory failed must be gone too.
  EXPECT_TRUE(strayFiles({"taken"}).empty());
}

// Remembers the temporary name of every replacement.
class NameRecordingWriter : public FileWriter {
 public:
  std::vector<std::string> names;

 protected:
  bool renameOver(const std::string& tempPath, const std::string& path) override {
    // The name is noted before the rename, since afterwards no file has it any more.
    names.push_back(tempPath);
    return FileWriter::renameOver(tempPath, path);
  }
};

TEST_F(FilesTest, ReplaceNeverWritesThroughALinkPlantedAtATemporaryName) {
  writeText("victim", "precious");
  // Where a predictable temporary would be: the pid, and a few neighbours.
  for (int offset = 0; offset < 3; ++offset) {
    // With process id 500 the links would end in 500, 501 and 502, each pointing at the victim
    // file.
    const std::string name = "ranking.dat.tmp-" + std::to_string(::getpid() + offset);
    fs::create_symlink(path("victim"), path(name));
  }
  NameRecordingWriter writer;
  const std::string data = "new table";
  // Two replacements by the same writer, so that their temporary names can be compared.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(writer.replaceFile(path("ranking.dat"),
                                   reinterpret_cast<const uint8_t*>(data.data()), data.size()));
  }
  EXPECT_EQ(readText("victim"), "precious");
  EXPECT_EQ(readText("ranking.dat"), data);
  // The rename must put a regular file at the target; a planted link moved there would show up
  // here.
  EXPECT_FALSE(fs::is_symlink(path("ranking.dat")));
  ASSERT_EQ(writer.names.size(), 2u);
  EXPECT_NE(writer.names[0], writer.names[1]) << "a fresh name every time";
  // The finished file has mode 0644. A temporary created for its owner alone and renamed as it was
  // would fail this.
  EXPECT_EQ(fs::status(path("ranking.dat")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
}

TEST_F(FilesTest, StaleTemporariesOfOurOwnPatternAreRemoved) {
  const std::vector<std::string> ours = {"ranking.dat.tmp-4242", "ranking.dat.tmp-aB3xY9"};
  // These fall just outside the pattern: an empty suffix, a suffix with a dot, another base name
  // and another ending. The names to be removed have letters or digits after "tmp-".
  const std::vector<std::string> others = {"ranking.dat", "ranking.dat.tmp-", "ranking.dat.tmp-a.b",
                                           "other.dat.tmp-4242", "ranking.dat.bad"};
  for (const auto& name : ours) writeText(name, "left by a kill");
  for (const auto& name : others) writeText(name, "keep");
  // The link's own name fits the pattern, so it must go, while the table it points to must
  // survive.
  fs::create_symlink(path("ranking.dat"), path("ranking.dat.tmp-link1"));
  removeStaleTemporaries(path("ranking.dat"));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) left.push_back(entry.path().filename());
  // Directory iteration has no fixed order, so both lists are sorted before they are compared.
  std::sort(left.begin(), left.end());
  std::vector<std::string> expected = others;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(readText("ranking.dat"), "keep") << "a link is removed, never followed";
}

TEST_F(FilesTest, ReadsAreBoundedAndOnlyOfRegularFiles) {
  writeText("ten", "0123456789");
  fs::create_directory(path("folder"));
  // Reading this device never reaches an end. It is reached through a link, as ten is below, so
  // the type of the target decides and not the link itself.
  fs::create_symlink("/dev/zero", path("zero"));
  fs::create_symlink(path("ten"), path("link-to-ten"));
  {
    // 2 GiB that take no disk space: must be refused without reading them.
    std::ofstream sparse(path("sparse"), std::ios::binary);
    // Seeking to 2147483647 and writing one byte gives a size of exactly 2^31, with a hole before
    // that byte.
    sparse.seekp((int64_t{1} << 31) - 1);
    sparse.put('x');
  }
  // The limit is inclusive: ten bytes pass with maxBytes 10 and are TooLarge with 9. KeepPrefix
  // instead cuts the file to the limit and still reports Ok, so a limit of 4 gives "0123" and a
  // limit of 0 gives nothing.
  const struct {
    const char* name;
    size_t maxBytes;
    Overlong overlong;
    ReadResult result;
    const char* contents;  // on Ok
  } cases[] = {
      {"ten", 10, Overlong::Refuse, ReadResult::Ok, "0123456789"},
      {"ten", 9, Overlong::Refuse, ReadResult::TooLarge, nullptr},
      {"ten", 4, Overlong::KeepPrefix, ReadResult::Ok, "0123"},
      {"ten", 0, Overlong::KeepPrefix, ReadResult::Ok, ""},
      {"link-to-ten", 64, Overlong::Refuse, ReadResult::Ok, "0123456789"},
      {"sparse", 1 << 20, Overlong::Refuse, ReadResult::TooLarge, nullptr},
      {"sparse", 64, Overlong::KeepPrefix, ReadResult::Ok, "\0\0\0\0"},
      {"zero", 64, Overlong::KeepPrefix, ReadResult::NotRegularFile, nullptr},
      {"folder", 64, Overlong::Refuse, ReadResult::NotRegularFile, nullptr},
      {"missing", 64, Overlong::Refuse, ReadResult::CannotOpen, nullptr},
  };
  for (const auto& c : cases) {
    // The 7 marks the vector, so a failed read that cleared or filled it would be seen.
    std::vector<uint8_t> out = {7};
    EXPECT_EQ(readFile(path(c.name), out, c.maxBytes, c.overlong), c.result)
        << c.name << " " << c.maxBytes;
    if (c.result != ReadResult::Ok) {
      EXPECT_EQ(out, std::vector<uint8_t>{7}) << c.name;
    } else if (std::string(c.name) == "sparse") {
      // A C string of NULs compares as empty, so the 64 zero bytes are checked directly and not
      // through contents.
      EXPECT_EQ(out, std::vector<uint8_t>(64, 0));
    } else {
      EXPECT_EQ(std::string(out.begin(), out.end()), c.contents) << c.name;
    }
  }
  EXPECT_NE(describeRead(ReadResult::TooLarge, "big.mml", 100).find("100"), std::string::npos);
}

TEST_F(FilesTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  // Held open for writing, so a reader that does not refuse it blocks on
  // read; closing it below frees such a reader so the test ends either way.
  const int writer = ::open(path("fifo").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  std::vector<uint8_t> out;
  // The read runs on its own thread, so that a blocked one shows up as a timeout below and does
  // not hang the test here.
  auto read = std::async(std::launch::async, [&] { return readFile(path("fifo"), out, 1 << 20); });
  const bool finished = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  ::close(writer);
  EXPECT_TRUE(finished) << "the read waited on the FIFO";
  // get() waits for the thread to finish, so out is no longer in use when the test ends.
  EXPECT_EQ(read.get(), ReadResult::NotRegularFile);
}

TEST_F(FilesTest, TheLockExcludesOthersAndRefusesALinkInItsPlace) {
  const std::string table = path("ranking.dat");
  {
    const FileLock lock(table);
    ASSERT_TRUE(lock.locked());
    // flock belongs to an open file description, so a second open in the same process competes for
    // the lock as another process would.
    const int other = ::open((table + ".lock").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "a second holder got in";
    ::close(other);
  }
  const int after = ::open((table + ".lock").c_str(), O_RDWR);
  // The lock file still exists after release, but a new descriptor can take the lock, so the
  // destructor let go of it.
  EXPECT_EQ(::flock(after, LOCK_EX | LOCK_NB), 0) << "released with the object";
  ::close(after);

  writeText("victim", "precious");
  fs::create_symlink(path("victim"), path("elsewhere.dat.lock"));
  // The lock name is already a link to the victim, so taking the lock must fail and not open the
  // file behind it.
  const FileLock linked(path("elsewhere.dat"));
  EXPECT_FALSE(linked.locked());
  EXPECT_EQ(readText("victim"), "precious");
}

// A signal handler may write this type, and volatile makes the test read the value afresh.
volatile sig_atomic_t termsSeen = 0;
extern "C" void countTerm(int) {
  termsSeen = termsSeen + 1;
}

// Another process keeping the lock (a copy of the game with its box up, a
// script's flock) costs a bounded wait, and a quit signal ends the wait at
// once and still reaches the handler the game had for it.
TEST_F(FilesTest, ABusyLockIsWaitedForBoundedAndAQuitSignalEndsTheWait) {
  const std::string table = path("ranking.dat");
  // The test creates the lock file itself and holds it through its own descriptor, so each
  // FileLock below meets a foreign holder until that is closed.
  const int holder = ::open((table + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  auto start = std::chrono::steady_clock::now();
  {
    const FileLock busy(table, 300);
    EXPECT_EQ(busy.state(), LockState::Busy);
    EXPECT_FALSE(busy.locked());
  }
  // Only an upper limit is checked, and a loose one, so a slow machine does not fail the test.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(FileLock(table, 0).state(), LockState::Busy) << "only tried, not waited for";

  struct sigaction counting {}, previous {};
  counting.sa_handler = countTerm;
  sigemptyset(&counting.sa_mask);
  // The counting handler is in place before the lock starts to wait, so it is the one a signal
  // must still reach.
  ASSERT_EQ(sigaction(SIGTERM, &counting, &previous), 0);
  termsSeen = 0;
  start = std::chrono::steady_clock::now();
  std::thread quitter([] {
    // The pause lets the main thread get into its wait before the signal is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(::getpid(), SIGTERM);
  });
  LockState state = LockState::Locked;
  {
    // The limit is far beyond the five seconds allowed below, so a wait that ended by running out
    // could not pass for an interrupted one.
    const FileLock waiting(table, 60'000);
    // The state is copied out because the lock object ends with this block.
    state = waiting.state();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  // The thread is joined before the old handler returns. A late SIGTERM under the default action
  // would end the whole test process.
  quitter.join();
  sigaction(SIGTERM, &previous, nullptr);
  EXPECT_EQ(state, LockState::Interrupted);
  EXPECT_LT(waited, std::chrono::seconds(5));
  EXPECT_EQ(termsSeen, 1) << "the signal was passed on to the game's handler once";

  ::close(holder);
  // The holder's only descriptor has just been closed, which drops its flock, so a single try
  // without waiting succeeds.
  EXPECT_TRUE(FileLock(table, 0).locked()) << "free again once the holder lets go";
}

TEST_F(FilesTest, CanCreateFileChangesNothing) {
  writeText("existing", "contents");
  fs::create_directory(path("folder"));
  const struct {
    const char* name;
    bool creatable;
  } cases[] = {
      {"existing", true},
      {"new.bmp", true},
      {"folder", false},
      {"no-such-folder/new.bmp", false},
  };
  // An existing file counts as creatable, a directory or a name in a missing folder does not. The
  // checks below show that asking neither emptied the existing file nor left new.bmp behind.
  for (const auto& c : cases) EXPECT_EQ(canCreateFile(path(c.name)), c.creatable) << c.name;
  EXPECT_EQ(readText("existing"), "contents");
  EXPECT_TRUE(strayFiles({"existing", "folder"}).empty());
}

}  // namespace
}  // namespace pelundario::platform
