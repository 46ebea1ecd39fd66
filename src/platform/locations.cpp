// Where the game finds itself on a POSIX system: its executable, the working
// directory, the environment and the home folder, and the making of per-user
// folders.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelundario::platform {

namespace {

constexpr size_t PathCapacity = 4096;  // bytes, PATH_MAX on Linux

bool makeOneFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return true;
  return errno == EEXIST && isFolder(folder);
}

}  // namespace

std::string executableFolder() {
  char buffer[PathCapacity];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer - 1) return {};
  // The link is an absolute path, so it always has a folder.
  return folderOf(std::string(buffer, static_cast<size_t>(n)));
}

std::string workingFolder() {
  char buffer[PathCapacity];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return {};
  return buffer;
}

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string homeFolder() {
  std::string home = environmentValue("HOME");
  if (!home.empty()) return home;
  std::vector<char> buffer(16 * 1024);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    home = found->pw_dir;
  }
  return home;
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool pathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool FileWriter::createFolders(const std::string& folder) {
  if (folder.empty()) return false;
  if (isFolder(folder)) return true;
  // Every folder from the top down; the ones that exist already are passed.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string above = folder.substr(0, slash);
    if (!isFolder(above) && !makeOneFolder(above)) return false;
  }
  return makeOneFolder(folder);
}

}  // namespace pelundario::platform
