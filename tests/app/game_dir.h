// A scratch working directory for a game run in a test: the game opens its
// data and ranking.dat relative to the working directory, so each test gets
// its own, with the real data files, none, or empty song files.
#pragma once

#include <string>

namespace pelundario::testing {

enum class GameData { Real, None, EmptySongs };

class GameDir {
 public:
  explicit GameDir(GameData data = GameData::Real);
  ~GameDir();
  GameDir(const GameDir&) = delete;
  GameDir& operator=(const GameDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  bool exists(const std::string& name) const;
  // Removes the directory while the test still works in it, so that every
  // file the game creates there fails.
  void removeWhileInside();

 private:
  std::string path_;
  std::string previous_;
};

// The folder that holds img/ and bgm/ as the build ships them.
std::string dataDir();

// A file's whole contents, byte for byte; empty when it cannot be read.
std::string readText(const std::string& path);

}  // namespace pelundario::testing
