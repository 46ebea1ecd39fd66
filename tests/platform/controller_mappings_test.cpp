// gamecontrollerdb.txt as the game reads it: which lines reach SDL, and the
// bounds every outside file is read with.
#include "platform/controller_mappings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pelundario::platform {
namespace {

// Checks the mapping parser on a text held in memory, then the file reader on one path that is in
// turn missing, small, one byte too large and a FIFO. The parser returns the kept lines and a
// count of refused ones; the reader returns the same type and reports trouble through the warning
// string. The constant has the 32 hex digits a line must start with to be kept.
constexpr const char* Guid = "03000000de280000ff11000001000000";

TEST(ControllerMappings, OnlyMappingsOfThisPlatformReachSdl) {
  const std::string pad = std::string(Guid) + ",Pad,a:b0,b:b1,";
  // The NUL is joined on as a one-character string, because a literal would end there and cut off
  // the rest of the line.
  const std::string text = "# comment\r\n\n   \n" + pad + "platform:Linux,\r\n" +  // kept, no CR
                           pad + "platform:Windows,\n" +                        // another platform
                           pad + "\n" +                                         // no platform field
                           "  " + pad + "platform:linux,  \n" +                 // trimmed; any case
                           "xyz,Pad,a:b0,\n" +                                  // GUID not 32 hex
                           std::string(Guid) + ",,a:b0,\n" +                    // no name
                           std::string(Guid) + "\n" +                           // nothing after it
                           pad + std::string(1, '\0') + "platform:Linux,\n" +   // a NUL inside
                           pad;                                                 // no final newline
  const ControllerMappings m = parseControllerMappings(text, "Linux");
  EXPECT_EQ(m.lines, (std::vector<std::string>{pad + "platform:Linux,", pad,
                                               pad + "platform:linux,", pad}));
  // Refused are the bad GUID, the empty name, the bare GUID and the line with the NUL. The
  // comment, the blank lines and the Windows mapping are dropped without being counted.
  EXPECT_EQ(m.refused, 4u);
}

TEST(ControllerMappings, TheFileIsReadWithTheBoundsOfEveryOutsideFile) {
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("pelundario-pads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "gamecontrollerdb.txt").string();
  std::string warning;

  EXPECT_TRUE(readControllerMappings(file, "Linux", warning).lines.empty());
  EXPECT_TRUE(warning.empty()) << "a missing file is no trouble: " << warning;

  // One bad line costs only itself: the good line before it is still returned.
  std::ofstream(file) << Guid << ",Pad,a:b0,\nnot a mapping\n";
  ControllerMappings m = readControllerMappings(file, "Linux", warning);
  EXPECT_EQ(m.lines.size(), 1u);
  EXPECT_NE(warning.find("1 line is not a gamepad mapping"), std::string::npos) << warning;

  // The good mapping still stands at the start of the grown file, so an empty result shows that no
  // prefix was used.
  std::filesystem::resize_file(file, MaxControllerMappingBytes + 1);  // sparse
  m = readControllerMappings(file, "Linux", warning);
  EXPECT_TRUE(m.lines.empty());
  EXPECT_NE(warning.find("larger than"), std::string::npos) << warning;

  // mkfifo fails if the name exists, so the large file has to go first.
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  m = readControllerMappings(file, "Linux", warning);
  EXPECT_TRUE(m.lines.empty());
  EXPECT_NE(warning.find("not a regular file"), std::string::npos) << warning;
  EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pelundario::platform
