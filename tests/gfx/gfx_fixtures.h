// Small pictures written as BMP files into a private temporary folder, and a
// display that remembers what it was shown.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/bmp_writer.h"
#include "platform/platform.h"

namespace pelundario::testing {

class RecordingDisplay : public platform::Display {
 public:
  void present(const uint32_t* pixels) override {
    shown.assign(pixels, pixels + platform::ScreenWidth * platform::ScreenHeight);
    ++presents;
  }
  std::vector<uint32_t> shown;
  int presents = 0;
};

// A picture in pixel form (0x00RRGGBB), rows top to bottom.
struct Picture {
  int width;
  int height;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// Every pixel different, so that a misplaced copy shows.
inline Picture gradient(int width, int height, uint32_t base = 0x400000) {
  Picture p{width, height, std::vector<uint32_t>(width * height)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.pixels[y * width + x] = base + (y << 8) + x + 1;
  }
  return p;
}

class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "pelundario-gfx-" + std::to_string(::getpid()) + "-" +
                       info->test_suite_name() + "-" + info->name();
    for (char& c : name) c = c == '/' ? '_' : c;  // parameterised tests are named "Case/0"
    dir_ = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~TempFolder() { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  std::string writePicture(const std::string& name, const Picture& p) const {
    EXPECT_TRUE(writeBmp24(path(name), p.pixels.data(), p.width, p.height));
    return path(name);
  }

  std::string writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path(name);
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace pelundario::testing
