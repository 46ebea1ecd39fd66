/*
 * Builds a temporary folder of links into the build's data and makes it the working directory of
 * the whole process until the object dies, so nested objects must end in reverse order.
 */
#include "game_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pelundario::testing {

namespace fs = std::filesystem;

// The game folder of the build: the data as the game is shipped, the
// generated pictures included.
std::string dataDir() {
  return std::string(PELUNDARIO_BINARY_DIR) + "/game";
}

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // An empty or unopened file sets failbit on text here, and str() still returns an empty string.
  text << in.rdbuf();
  return text.str();
}

GameDir::GameDir(GameData data) {
  char pattern[] = "/tmp/pelundario-test-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  path_ = made != nullptr ? made : "/tmp";
  previous_ = fs::current_path().string();
  // A link, so remove_all later deletes only the link and leaves the build's data in place.
  if (data != GameData::None) fs::create_directory_symlink(dataDir() + "/img", path_ + "/img");
  if (data == GameData::Real) {
    fs::create_directory_symlink(dataDir() + "/bgm", path_ + "/bgm");
    fs::create_directory_symlink(dataDir() + "/demo", path_ + "/demo");
    if (fs::exists(dataDir() + "/locale"))
      fs::create_directory_symlink(dataDir() + "/locale", path_ + "/locale");
  }
  if (data == GameData::EmptySongs) {
    fs::create_directory(path_ + "/bgm");
    for (const char* name : {"main.mml", "twomin.mml", "scoreatk.mml", "title.mml"}) {
      // The unnamed stream creates a zero-byte file and closes it within this statement.
      std::ofstream(path_ + "/bgm/" + name);
    }
  }
  fs::current_path(path_);
}

GameDir::~GameDir() {
  std::error_code ignored;
  fs::current_path(previous_, ignored);
  // The fallback /tmp is shared with other programs, so it stays.
  if (path_ != "/tmp") fs::remove_all(path_, ignored);
}

bool GameDir::exists(const std::string& name) const {
  return fs::exists(file(name));
}

void GameDir::removeWhileInside() {
  std::error_code ignored;
  // The destructor's later remove_all finds nothing, which is no error.
  fs::remove_all(path_, ignored);
}

}  // namespace pelundario::testing
