// Where the game finds itself on a POSIX system: its executable, the working
// directory, the environment and the home folder, and the making of per-user
// folders.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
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

std::string loginName() {
  std::vector<char> buffer(16 * 1024);
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::string login = environmentValue("USER");
  std::string fullName;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr) {
    if (found->pw_gecos != nullptr) fullName = found->pw_gecos;
    if (found->pw_name != nullptr) login = found->pw_name;
  }
  // The full name is the first comma-separated field of the GECOS entry.
  fullName = fullName.substr(0, fullName.find(','));
  const size_t start = fullName.find_first_not_of(' ');
  if (start != std::string::npos) {
    fullName = fullName.substr(start);
    return fullName.substr(0, fullName.find(' '));
  }
  // The browser's stand-in account is nobody's name.
  if (login == "web_user") return {};
  return login;
}

std::string todayDate() {
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  const std::string epoch = environmentValue("SOURCE_DATE_EPOCH");
  bool fixed = !epoch.empty() && epoch.size() < 16;
  long long seconds = 0;
  for (char c : epoch) {
    fixed = fixed && c >= '0' && c <= '9';
    if (fixed) seconds = seconds * 10 + (c - '0');
  }
  if (fixed) {
    now = static_cast<std::time_t>(seconds);
    if (::gmtime_r(&now, &parts) == nullptr) return {};
  } else if (::localtime_r(&now, &parts) == nullptr) {
    return {};
  }
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d", &parts) != 10) return {};
  return text;
}

std::vector<std::string> preferredLanguages() {
  // The browser build's C library fills LANG from navigator.languages.
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = environmentValue(name);
    if (!locale.empty()) break;
  }
  std::vector<std::string> languages;
  // As gettext does: LANGUAGE's list counts unless the locale is plain C.
  if (!locale.empty() && locale != "C" && locale != "POSIX") {
    const std::string list = environmentValue("LANGUAGE");
    size_t start = 0;
    while (start <= list.size()) {
      const size_t colon = std::min(list.find(':', start), list.size());
      if (colon > start) languages.push_back(list.substr(start, colon - start));
      start = colon + 1;
    }
  }
  if (!locale.empty()) languages.push_back(locale);
  return languages;
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool pathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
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
