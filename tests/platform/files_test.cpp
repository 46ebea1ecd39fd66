// The file layer: path mapping, whole reads, and replacement that never
// leaves a half-written or missing file behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pelundario-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  void writeText(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
  }

  std::string readText(const std::string& name) const {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(readFile(path(name), bytes)) << name;
    return std::string(bytes.begin(), bytes.end());
  }

  // Every name in the directory except the ones the test made itself.
  std::vector<std::string> strayFiles(const std::vector<std::string>& expected) const {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end())
        stray.push_back(name);
    }
    return stray;
  }

  fs::path dir_;
};

TEST(NativePath, TurnsGameSeparatorsIntoSlashes) {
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
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  writeText("big.bin", big);
  writeText("empty", "");
  EXPECT_EQ(readText("big.bin"), big);
  EXPECT_EQ(readText("empty"), "");
}

TEST_F(FilesTest, WriteCreatesOrTruncatesAndFailsWithoutItsFolder) {
  const std::string text = "second";
  writeText("out.bin", "a longer first content");
  EXPECT_TRUE(writeFile(path("out.bin"), reinterpret_cast<const uint8_t*>(text.data()),
                        text.size()));
  EXPECT_EQ(readText("out.bin"), text);
  EXPECT_FALSE(writeFile(path("no-such-folder/out.bin"),
                         reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

TEST_F(FilesTest, ReadFailureLeavesOutputUntouched) {
  fs::create_directory(path("sub"));
  for (const std::string name : {"missing", "sub"}) {
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_FALSE(readFile(path(name), out)) << name;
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
  fs::current_path(before);
  ASSERT_TRUE(ok);
  EXPECT_EQ(readText("here.dat"), "ok");
  EXPECT_TRUE(strayFiles({"here.dat"}).empty());
}

// Makes one chosen step fail after doing part of its work, as a full disk
// or a crashed rename would.
TEST_F(FilesTest, CreateDirectoryMakesOneLevelOnly) {
  writeText("file", "x");
  FileWriter writer;
  EXPECT_EQ(writer.createDirectory(path("new")), DirectoryMade::Created);
  EXPECT_TRUE(fs::is_directory(path("new")));
  EXPECT_EQ(writer.createDirectory(path("new")), DirectoryMade::AlreadyThere);
  EXPECT_EQ(writer.createDirectory(path("file")), DirectoryMade::AlreadyThere);
  EXPECT_TRUE(fs::is_regular_file(path("file"))) << "a file of that name stays a file";
  EXPECT_EQ(writer.createDirectory(path("missing/child")), DirectoryMade::Failed);
  EXPECT_FALSE(fs::exists(path("missing")));
}

class FailingWriter : public FileWriter {
 public:
  enum class Fail { Write, Rename };
  explicit FailingWriter(Fail fail) : fail_(fail) {}
  int removed = 0;

 protected:
  bool writeTemporary(const std::string& tempPath, const uint8_t* data, size_t size) override {
    if (fail_ == Fail::Write) {
      FileWriter::writeTemporary(tempPath, data, size / 2);
      return false;
    }
    return FileWriter::writeTemporary(tempPath, data, size);
  }
  bool renameOver(const std::string& tempPath, const std::string& path) override {
    if (fail_ == Fail::Rename) return false;
    return FileWriter::renameOver(tempPath, path);
  }
  void removeTemporary(const std::string& tempPath) override {
    ++removed;
    FileWriter::removeTemporary(tempPath);
  }

 private:
  Fail fail_;
};

TEST_F(FilesTest, AFailedStepKeepsTheOldFileWholeAndRemovesTheTemporary) {
  for (const auto fail : {FailingWriter::Fail::Write, FailingWriter::Fail::Rename}) {
    writeText("ranking.dat", "old contents");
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
  EXPECT_TRUE(strayFiles({"taken"}).empty());
}

}  // namespace
}  // namespace pelundario::platform
