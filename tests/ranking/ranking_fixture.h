// Shared pieces of the ranking tests: a scratch directory per test, a table
// wired to recording fakes, and helpers to put ranking files on disk.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/platform.h"
#include "ranking/ranking_file.h"
#include "ranking/ranking_table.h"
#include "support/null_display.h"

namespace pelundario::testing_ranking {

using test::NullDisplay;

class RecordingMessageBox : public platform::MessageBox {
 public:
  void show(const char* text) override { shown.emplace_back(text); }
  std::vector<std::string> shown;
};

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> validFile(const RankingValues& values) {
  const RankingFileBytes bytes = encodeRankingFile(values);
  return {bytes.begin(), bytes.end()};
}

// Endless, TwoMinutes and ScoreAttack lists in file order.
inline RankingValues valuesOf(const std::array<int32_t, 5>& endless,
                              const std::array<int32_t, 5>& twoMinutes,
                              const std::array<int32_t, 5>& scoreAttack) {
  RankingValues values{};
  for (int i = 0; i < 5; ++i) {
    values[i] = endless[i];
    values[5 + i] = twoMinutes[i];
    values[10 + i] = scoreAttack[i];
  }
  return values;
}

class RankingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() /
           ("pelundario-ranking-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    file_ = dir_ / "ranking.dat";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    // The run's own folder goes with its last test; while others remain in
    // it, this fails and is ignored.
    std::error_code notEmpty;
    std::filesystem::remove(dir_.parent_path(), notEmpty);
  }

  // Files in the scratch directory other than ranking.dat, its lock and the
  // names file beside it.
  std::vector<std::string> strayFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename();
      if (name != "ranking.dat" && name != "ranking.dat.lock" && name != "ranking-names.txt")
        names.push_back(name);
    }
    return names;
  }

  NullDisplay display_;
  Screen screen_{display_};
  platform::FileWriter writer_;
  RecordingMessageBox messages_;
  std::filesystem::path dir_;
  std::filesystem::path file_;
};

}  // namespace pelundario::testing_ranking
