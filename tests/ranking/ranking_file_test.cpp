// ranking.dat on disk: which files are accepted, the exact byte layout, and
// that a save that cannot complete keeps the old file and the game going.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ranking_fixture.h"

namespace pelundario::testing_ranking {
namespace {

using List = std::array<int32_t, 5>;

// Five values for each mode: Endless is words 0 to 4 of the file, TwoMinutes 5 to 9, ScoreAttack
// 10 to 14, and the check word follows as word 15. Scores fall and times rise, because the best
// result comes first.
const RankingValues Stored =
    valuesOf({900, 800, 700, 600, 500}, {90, 80, 70, 60, 50}, {61, 62, 63, 64, 65});
constexpr List Zeros = {0, 0, 0, 0, 0};
// 86400 seconds is a whole day, the longest time a file may hold, so a shorter result ranks ahead
// of these.
constexpr List Untimed = {86400, 86400, 86400, 86400, 86400};

// Adds delta to one little-endian word and leaves the other fifteen alone, so values and check
// word no longer agree. The sum is unsigned, so -1 simply borrows through the bytes: word 7 goes
// from 70 to 69. That list stays in order and in range, which leaves the check word as the only
// ground for refusing it.
std::vector<uint8_t> changedWord(int word, int32_t delta) {
  std::vector<uint8_t> bytes = validFile(Stored);
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= uint32_t{bytes[word * 4 + i]} << (8 * i);
  bits += static_cast<uint32_t>(delta);
  for (int i = 0; i < 4; ++i) bytes[word * 4 + i] = static_cast<uint8_t>(bits >> (8 * i));
  return bytes;
}

std::vector<uint8_t> withTail() {
  std::vector<uint8_t> bytes = validFile(Stored);
  bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 7, 8});
  return bytes;
}

// A whole file is 64 bytes: 63 cuts into the check word, and 60 keeps all fifteen values but loses
// the check word entirely.
std::vector<uint8_t> truncated(size_t size) {
  std::vector<uint8_t> bytes = validFile(Stored);
  bytes.resize(size);
  return bytes;
}

// The check word of these matches; their values cannot come from a game.
std::vector<uint8_t> signedFile(const List& endless, const List& twoMinutes, const List& times) {
  return validFile(valuesOf(endless, twoMinutes, times));
}

// Defaults and KeptAsBad both leave the default lists in the table. KeptAsBad also expects a copy
// of the file beside it and one line on stderr, since a matching check word with impossible values
// is worth keeping.
enum class Verdict { Accepted, Defaults, KeptAsBad };

struct LoadCase {
  // Also becomes part of the gtest test name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::vector<uint8_t> bytes;
  Verdict verdict;
};

// Names the case in test output (gtest would otherwise dump its bytes).
void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

// Possible lists for the places a case does not mean to break, so the refusal can only come from
// the list under test.
constexpr List Scores = {900, 800, 700, 600, 500};
constexpr List Times = {61, 62, 63, 64, 65};

const LoadCase LoadCases[] = {
    {"Valid", validFile(Stored), Verdict::Accepted},
    // The game never writes more than 64 bytes: a longer file is not one of its tables.
    {"LongerIsKeptAsBad", withTail(), Verdict::KeptAsBad},
    {"EqualNeighboursAndTheEdgesOfADay",
     signedFile({5, 5, 0, 0, 0}, Zeros, {1, 1, 86400, 86400, 86400}), Verdict::Accepted},
    // Its check word is 0 as well; no Score Attack ends before the clock's first tick.
    {"ZeroFilled", std::vector<uint8_t>(64, 0), Verdict::KeptAsBad},
    {"ScoreAttackInNoTime", signedFile(Scores, Scores, {0, 62, 63, 64, 65}), Verdict::KeptAsBad},
    {"FirstValueUpByOne", changedWord(0, 1), Verdict::Defaults},
    {"MiddleValueDownByOne", changedWord(7, -1), Verdict::Defaults},
    {"LastValueUpByOne", changedWord(14, 1), Verdict::Defaults},
    {"CheckWordUpByOne", changedWord(15, 1), Verdict::Defaults},
    {"OneByteShort", truncated(63), Verdict::Defaults},
    {"ValuesWithoutCheckWord", truncated(60), Verdict::Defaults},
    // Zero values sum to a zero check word, so these must fail on length.
    {"Empty", {}, Verdict::Defaults},
    {"ShortZeros", std::vector<uint8_t>(20, 0), Verdict::Defaults},
    {"NegativeEndlessScore", signedFile({900, 800, 700, 600, -1}, Scores, Times),
     Verdict::KeptAsBad},
    {"NegativeTwoMinutesScore", signedFile(Scores, {-2147483647 - 1, -1, -2, -3, -4}, Times),
     Verdict::KeptAsBad},
    {"NegativeTime", signedFile(Scores, Scores, {-1, 62, 63, 64, 65}), Verdict::KeptAsBad},
    {"TimeBeyondADay", signedFile(Scores, Scores, {61, 62, 63, 64, 86401}), Verdict::KeptAsBad},
    {"ScoresOutOfOrder", signedFile(Scores, {10, 30, 20, 50, 40}, Times), Verdict::KeptAsBad},
    {"TimesOutOfOrder", signedFile(Scores, Scores, {300, 100, 500, 200, 400}), Verdict::KeptAsBad},
};

class RankingLoad : public RankingFixture, public ::testing::WithParamInterface<LoadCase> {};

// Loads each file into a fresh table and checks every trace it may leave: the three lists, the
// spare values, the file itself, the .bad copy, stderr and the message box.
TEST_P(RankingLoad, AcceptsOnlyWholeMatchingPossibleFiles) {
  const LoadCase& c = GetParam();
  writeBytes(file_, c.bytes);
  RankingTable table(screen_, writer_, messages_, file_.string());
  ::testing::internal::CaptureStderr();
  table.loadRanking();
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Starts as the defaults and is overwritten only for an accepted file, so both refusing verdicts
  // are held to the same lists.
  RankingValues expected = valuesOf(Zeros, Zeros, Untimed);
  if (c.verdict == Verdict::Accepted) {
    ASSERT_TRUE(decodeRankingFile(c.bytes, expected));
  }
  for (int m = 0; m < 3; ++m) {
    List list{};
    for (int i = 0; i < 5; ++i) list[i] = expected[m * 5 + i];
    EXPECT_EQ(table.entries(static_cast<GameMode>(m)), list) << "list " << m;
  }
  // The file has no word for the spare values, so they are the defaults of their mode whatever was
  // loaded.
  EXPECT_EQ(table.spare(GameMode::Endless), 0);
  EXPECT_EQ(table.spare(GameMode::TwoMinutes), 0);
  EXPECT_EQ(table.spare(GameMode::ScoreAttack), 86400);
  EXPECT_EQ(readBytes(file_), c.bytes) << "loading never rewrites the file";

  const std::filesystem::path bad = dir_ / "ranking.dat.bad";
  if (c.verdict == Verdict::KeptAsBad) {
    EXPECT_EQ(readBytes(bad), c.bytes) << "the copy keeps what was there";
    EXPECT_NE(err.find("ranking.dat.bad"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  } else {
    EXPECT_FALSE(std::filesystem::exists(bad));
    EXPECT_EQ(err, "") << "a missing or mismatched file stays silent";
  }
  EXPECT_TRUE(messages_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RankingLoad, ::testing::ValuesIn(LoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RankingFile = RankingFixture;

TEST_F(RankingFile, MissingOrNotARegularFileGivesDefaults) {
  enum class Kind { Missing, Directory, EndlessDevice, Fifo };
  for (Kind kind : {Kind::Missing, Kind::Directory, Kind::EndlessDevice, Kind::Fifo}) {
    // Clears what the previous round left. For the symlink this removes the link and not
    // /dev/zero, as remove_all does not follow links.
    std::filesystem::remove_all(file_);
    if (kind == Kind::Directory) std::filesystem::create_directory(file_);
    if (kind == Kind::EndlessDevice) std::filesystem::create_symlink("/dev/zero", file_);
    if (kind == Kind::Fifo) {
      // With no writer on the other end, a plain blocking open for reading would wait here for
      // ever.
      ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    }
    RankingTable table(screen_, writer_, messages_, file_.string());
    ::testing::internal::CaptureStderr();
    table.loadRanking();  // neither hangs on the FIFO nor reads /dev/zero for ever
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(table.entries(GameMode::Endless), Zeros) << static_cast<int>(kind);
    EXPECT_EQ(table.entries(GameMode::ScoreAttack), Untimed) << static_cast<int>(kind);
    // Only a missing file is silent, being the normal state before the first save; the other kinds
    // must be reported.
    EXPECT_EQ(err.empty(), kind == Kind::Missing) << err;
  }
  EXPECT_TRUE(messages_.shown.empty());
}

// A second damaged table keeps the first one's copy; a sparse file of 2 GiB
// is kept by its start.
TEST_F(RankingFile, EachDamagedTableGetsACopyOfItsOwn) {
  const std::vector<uint8_t> first = signedFile(Scores, Scores, {-1, 62, 63, 64, 65});
  const std::vector<uint8_t> second(64, 0);
  const struct {
    std::vector<uint8_t> bytes;
    const char* keptAs;
  } tables[] = {{first, "ranking.dat.bad"}, {second, "ranking.dat.bad.2"}};
  for (const auto& t : tables) {
    writeBytes(file_, t.bytes);
    RankingTable table(screen_, writer_, messages_, file_.string());
    ::testing::internal::CaptureStderr();
    table.loadRanking();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(t.keptAs), std::string::npos) << err;
    EXPECT_EQ(readBytes(dir_ / t.keptAs), t.bytes);
  }
  EXPECT_EQ(readBytes(dir_ / "ranking.dat.bad"), first) << "the first copy stays";

  std::filesystem::resize_file(file_, 2ull * 1024 * 1024 * 1024);
  RankingTable sparse(screen_, writer_, messages_, file_.string());
  ::testing::internal::CaptureStderr();
  sparse.loadRanking();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("longer than 64 bytes"), std::string::npos) << err;
  EXPECT_EQ(std::filesystem::file_size(dir_ / "ranking.dat.bad.3"), 64u * 1024);
  EXPECT_EQ(sparse.entries(GameMode::ScoreAttack), Untimed);
}

TEST_F(RankingFile, SaveWritesSixteenLittleEndianWords) {
  RankingTable table(screen_, writer_, messages_, file_.string());
  table.loadRanking();
  table.saveRanking();
  const std::vector<uint8_t> bytes = readBytes(file_);
  // Fifteen values and the check word, four bytes each.
  ASSERT_EQ(bytes.size(), 64u);
  // Word 10, the best ScoreAttack time, is 86400 = 0x00015180.
  EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 40, bytes.begin() + 44)),
            (std::vector<uint8_t>{0x80, 0x51, 0x01, 0x00}));
  // The first ten words are the two score lists, all zero by default.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), std::vector<uint8_t>(40, 0));

  // The check word is a weighted sum, not a plain one: swapping two values
  // of the same sum must change it.
  RankingValues swapped = Stored;
  std::swap(swapped[0], swapped[1]);
  EXPECT_NE(rankingCheckWord(swapped), rankingCheckWord(Stored));

  writeBytes(file_, validFile(Stored));
  table.loadRanking();
  // 75 goes in between 80 and 70 and pushes the last score, 50, off the list.
  table.insertResult(GameMode::TwoMinutes, 75);
  table.saveRanking();
  // A second table, so the lists compared below come from the disk and not from memory.
  RankingTable reloaded(screen_, writer_, messages_, file_.string());
  reloaded.loadRanking();
  EXPECT_EQ(reloaded.entries(GameMode::TwoMinutes), (List{90, 80, 75, 70, 60}));
  EXPECT_EQ(reloaded.entries(GameMode::Endless), table.entries(GameMode::Endless));
  EXPECT_EQ(reloaded.entries(GameMode::ScoreAttack), table.entries(GameMode::ScoreAttack));
  EXPECT_TRUE(strayFiles().empty());
}

// Writes the temporary file for real, then fails as a crash or a full disk
// would just before the rename.
class RenameFailsWriter : public platform::FileWriter {
 protected:
  // Returning false reports the failure to the caller; the count shows how often the save got as
  // far as the rename.
  bool renameOver(const std::string&, const std::string&) override {
    ++renames;
    return false;
  }

 public:
  int renames = 0;
};

TEST_F(RankingFile, FailedRenameKeepsTheOldFileWhole) {
  const std::vector<uint8_t> old = validFile(Stored);
  writeBytes(file_, old);
  RenameFailsWriter failing;
  RankingTable table(screen_, failing, messages_, file_.string());
  table.loadRanking();

  // Inserting a result saves by itself, so no saveRanking call is needed to reach the failing
  // rename.
  table.insertResult(GameMode::Endless, 1000);

  // Just one try: the directory is already there, so there is nothing to create and no reason to
  // write again.
  EXPECT_EQ(failing.renames, 1);
  EXPECT_EQ(readBytes(file_), old);
  EXPECT_TRUE(strayFiles().empty()) << strayFiles().front();
  EXPECT_EQ(messages_.shown, std::vector<std::string>{"death"});
  EXPECT_EQ(table.entries(GameMode::Endless), (List{1000, 900, 800, 700, 600}))
      << "the result stays in play even though it could not be saved";
}

class NeverWrites : public platform::FileWriter {
 public:
  // Replaces the whole write but not createDirectory, so directories are still really made on the
  // disk while every write fails.
  bool replaceFile(const std::string&, const uint8_t*, size_t) override {
    ++attempts;
    return false;
  }
  int attempts = 0;
};

TEST_F(RankingFile, UnwritableShowsDeathOnceAndChangesNothing) {
  // A regular file where the directory should be: no one, root included,
  // can create ranking.dat below it.
  writeBytes(dir_ / "blocker", {1});
  const std::filesystem::path blocked = dir_ / "blocker" / "ranking.dat";
  RankingTable table(screen_, writer_, messages_, blocked.string());
  table.loadRanking();
  // 120 beats the default 86400 and takes first place, and the save that follows fails and shows
  // the first message.
  table.insertResult(GameMode::ScoreAttack, 120);
  EXPECT_EQ(messages_.shown, std::vector<std::string>{"death"});
  EXPECT_EQ(table.entries(GameMode::ScoreAttack), (List{120, 86400, 86400, 86400, 86400}));
  table.saveRanking();
  EXPECT_EQ(messages_.shown.size(), 2u) << "one message per failed save";
  // The file in the way must be neither removed nor turned into a directory.
  EXPECT_EQ(readBytes(dir_ / "blocker"), std::vector<uint8_t>{1});
}

// A box that looks, while it is up, whether another process could take the
// lock: the box waits for a click, and another copy of the game must not
// wait with it.
class LockTryingBox : public platform::MessageBox {
 public:
  explicit LockTryingBox(std::string lockPath) : lockPath_(std::move(lockPath)) {}
  void show(const char* text) override {
    shown.emplace_back(text);
    const int fd = ::open(lockPath_.c_str(), O_RDWR);
    lockFreeWhileShown.push_back(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);
    if (fd >= 0) ::close(fd);
  }
  std::vector<std::string> shown;
  std::vector<bool> lockFreeWhileShown;

 private:
  std::string lockPath_;
};

TEST_F(RankingFile, ALockKeptElsewhereFailsTheSaveInBoundedTimeAndTheBoxHoldsNoLock) {
  writeBytes(file_, validFile(Stored));
  const std::string lockPath = file_.string() + ".lock";
  LockTryingBox box(lockPath);
  NeverWrites never;
  RankingTable unwritable(screen_, never, box, file_.string());
  unwritable.loadRanking();
  unwritable.insertResult(GameMode::Endless, 950);
  ASSERT_EQ(box.shown, std::vector<std::string>{"death"});
  EXPECT_TRUE(box.lockFreeWhileShown.front()) << "the death box held the lock";

  RankingTable table(screen_, writer_, box, file_.string());
  table.loadRanking();
  const int holder = ::open(lockPath.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  table.insertResult(GameMode::Endless, 1000);
  EXPECT_EQ(box.shown.size(), 2u) << "a lock kept elsewhere counts as a failed save";
  EXPECT_EQ(readBytes(file_), validFile(Stored)) << "written without the lock";
  ::close(holder);

  table.saveRanking();
  EXPECT_EQ(box.shown.size(), 2u);
  RankingTable reread(screen_, writer_, messages_, file_.string());
  reread.loadRanking();
  EXPECT_EQ(reread.entries(GameMode::Endless), (List{1000, 900, 800, 700, 600}))
      << "the result waited for the next save";
}

TEST_F(RankingFile, DirectoryStepIsBoundedAndCreatesMissingParents) {
  // Without a directory part there is nothing to create: one attempt.
  NeverWrites never;
  RankingTable bare(screen_, never, messages_, "ranking.dat");
  bare.saveRanking();
  EXPECT_EQ(never.attempts, 1);

  // Directories that exist cannot be the trouble: no retry. Missing ones
  // are created one level per attempt, then it gives up.
  std::filesystem::create_directories(dir_ / "a");
  const std::string existing = (dir_ / "a" / "ranking.dat").string();
  never.attempts = 0;
  RankingTable inExisting(screen_, never, messages_, existing);
  inExisting.saveRanking();
  EXPECT_EQ(never.attempts, 1);

  never.attempts = 0;
  RankingTable inMissing(screen_, never, messages_,
                         (dir_ / "a" / "b" / "c" / "ranking.dat").string());
  inMissing.saveRanking();
  // The first write fails and a/b is made, the second fails and a/b/c is made, and the third fails
  // with nothing left to create.
  EXPECT_EQ(never.attempts, 3);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "a" / "b" / "c"));
  // One message for each of the three saves, however many attempts a save took.
  EXPECT_EQ(messages_.shown, (std::vector<std::string>{"death", "death", "death"}));

  // Three missing levels and a writer that works: the save must go on creating them until the
  // write succeeds, and a save that succeeds in the end adds no message.
  const std::filesystem::path nested = dir_ / "x" / "y" / "z" / "ranking.dat";
  RankingTable created(screen_, writer_, messages_, nested.string());
  created.loadRanking();
  created.saveRanking();
  EXPECT_EQ(readBytes(nested).size(), 64u);
  EXPECT_EQ(messages_.shown.size(), 3u);
}

// The folder steps go through the file seam: a writer that answers each
// directory request from a script shows the order of the requests and that a
// refused one is never taken for a made one.
class ScriptedFolders : public platform::FileWriter {
 public:
  explicit ScriptedFolders(std::vector<platform::DirectoryMade> answers)
      : answers_(std::move(answers)) {}
  bool replaceFile(const std::string&, const uint8_t*, size_t) override {
    ++writes;
    return false;
  }
  // Notes the request, then gives the next scripted answer; once the script runs out, everything
  // is refused. Nothing is created on the disk.
  platform::DirectoryMade createDirectory(const std::string& path) override {
    asked.push_back(path);
    if (next_ < answers_.size()) return answers_[next_++];
    return platform::DirectoryMade::Failed;
  }
  std::vector<std::string> asked;
  int writes = 0;

 private:
  std::vector<platform::DirectoryMade> answers_;
  size_t next_ = 0;
};

TEST(RankingFolders, EveryDirectoryStepGoesThroughTheSeam) {
  using platform::DirectoryMade;
  struct Case {
    const char* name;
    std::vector<DirectoryMade> answers;
    std::vector<std::string> asked;
    int writes;
  };
  // After a failed write the directories are asked for from the deepest upwards. Failed moves on
  // to the parent, Created leads to another write and a new start at the deepest, and AlreadyThere
  // ends the save. In OneLevelMadeThenRefused, p/q/r fails and p/q is made, so a second write
  // follows; then all three are refused, giving five requests and two writes. EveryRoundMakesOne
  // shows the limit: after three rounds and a fourth write no more is asked, so a writer that
  // keeps answering Created cannot loop for ever.
  const Case cases[] = {
      {"AllRefused", {}, {"p/q/r", "p/q", "p"}, 1},
      {"DeepestAlreadyThere", {DirectoryMade::AlreadyThere}, {"p/q/r"}, 1},
      {"OneLevelMadeThenRefused",
       {DirectoryMade::Failed, DirectoryMade::Created},
       {"p/q/r", "p/q", "p/q/r", "p/q", "p"},
       2},
      {"EveryRoundMakesOne",
       {DirectoryMade::Created, DirectoryMade::Created, DirectoryMade::Created},
       {"p/q/r", "p/q/r", "p/q/r"},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedFolders writer(c.answers);
    // Every write is refused, so the result is false in each case and the zeroed contents do not
    // matter.
    EXPECT_FALSE(writeRankingFile("p/q/r/ranking.dat", RankingFileBytes{}, writer));
    EXPECT_EQ(writer.asked, c.asked);
    EXPECT_EQ(writer.writes, c.writes);
  }
}

}  // namespace
}  // namespace pelundario::testing_ranking
