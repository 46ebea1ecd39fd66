// Files on a POSIX system: the game's "\" paths, bounded whole-file reads,
// the atomic replacement that keeps an old file whole when a write goes
// wrong, and the lock that lets several copies of the game share a folder.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace pelundario::platform {

namespace {

constexpr size_t ReadChunk = 64 * 1024;          // bytes
constexpr const char* TemporaryInfix = ".tmp-";  // "ranking.dat.tmp-Ab12Cd"

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nativePath(const std::string& gamePath) {
  std::string path = gamePath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

namespace {

// Opens path as readFile needs it; with Overlong::KeepPrefix a file past
// the bound is opened all the same.
ReadResult openRegular(const std::string& path, size_t maxBytes, Overlong overlong, int& fd,
                       uint64_t& size) {
  // Non-blocking, so that opening a FIFO with no writer returns at once;
  // it is refused below like any other file that is not a regular one.
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return ReadResult::CannotOpen;
  struct stat info {};
  ReadResult result = ReadResult::Ok;
  if (::fstat(fd, &info) != 0) {
    result = ReadResult::ReadError;
  } else if (!S_ISREG(info.st_mode)) {
    result = ReadResult::NotRegularFile;
  } else {
    size = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    if (size > maxBytes && overlong == Overlong::Refuse) result = ReadResult::TooLarge;
  }
  if (result != ReadResult::Ok) {
    ::close(fd);
    fd = -1;
  }
  return result;
}

}  // namespace

ReadResult openRegularFile(const std::string& path, size_t maxBytes, int& fd, uint64_t& size) {
  return openRegular(path, maxBytes, Overlong::Refuse, fd, size);
}

bool readFileAt(int fd, uint8_t* to, size_t count, uint64_t offset) {
  while (count > 0) {
    const ssize_t n = ::pread(fd, to, count, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    to += n;
    count -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
  return true;
}

ReadResult readFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                    Overlong overlong) {
  int fd = -1;
  uint64_t statedSize = 0;
  const ReadResult opened = openRegular(path, maxBytes, overlong, fd, statedSize);
  if (opened != ReadResult::Ok) return opened;
  // One byte past the bound tells a file that is longer (or grew meanwhile)
  // from one that is exactly the bound.
  const size_t limit = maxBytes + 1;
  size_t step = statedSize > 0 ? static_cast<size_t>(std::min<uint64_t>(statedSize + 1, limit))
                               : std::min(ReadChunk, limit);
  std::vector<uint8_t> data;
  ReadResult result = ReadResult::Ok;
  while (data.size() < limit) {
    const size_t used = data.size();
    const size_t want = std::min(step, limit - used);
    data.resize(used + want);
    const ssize_t n = ::read(fd, data.data() + used, want);
    if (n < 0 && errno == EINTR) {
      data.resize(used);
      continue;
    }
    if (n <= 0) {
      data.resize(used);
      if (n < 0) result = ReadResult::ReadError;
      break;
    }
    data.resize(used + static_cast<size_t>(n));
    step = ReadChunk;
  }
  ::close(fd);
  if (result != ReadResult::Ok) return result;
  if (data.size() > maxBytes) {
    if (overlong == Overlong::Refuse) return ReadResult::TooLarge;
    data.resize(maxBytes);
  }
  data.shrink_to_fit();
  out = std::move(data);
  return ReadResult::Ok;
}

ReadResult readFileInPieces(const std::string& path, size_t maxBytes,
                            const std::function<bool(const uint8_t* data, size_t size)>& take) {
  int fd = -1;
  uint64_t statedSize = 0;
  const ReadResult opened = openRegular(path, maxBytes, Overlong::Refuse, fd, statedSize);
  if (opened != ReadResult::Ok) return opened;
  std::vector<uint8_t> piece(ReadChunk);
  uint64_t total = 0;
  ReadResult result = ReadResult::Ok;
  for (;;) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = ReadResult::ReadError;
    if (n <= 0) break;
    total += static_cast<uint64_t>(n);
    if (total > maxBytes) {
      result = ReadResult::TooLarge;
      break;
    }
    if (!take(piece.data(), static_cast<size_t>(n))) break;
  }
  ::close(fd);
  return result;
}

std::string describeRead(ReadResult result, const std::string& path, size_t maxBytes) {
  switch (result) {
    case ReadResult::Ok:
      return path + " was read";
    case ReadResult::CannotOpen:
      return "cannot open " + path;
    case ReadResult::NotRegularFile:
      return path + " is not a regular file; not read";
    case ReadResult::TooLarge:
      return path + " is larger than " + std::to_string(maxBytes) + " bytes; not read";
    case ReadResult::ReadError:
      return "cannot read " + path;
  }
  return "cannot read " + path;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = writeAll(fd, data, size);
  return ::close(fd) == 0 && ok;
}

void removeUnfinishedFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
}

bool canCreateFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != ENOENT) return false;
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(path.c_str());
  return true;
}

bool FileWriter::replaceFile(const std::string& path, const uint8_t* data, size_t size) {
  std::string tempPath;
  if (!writeTemporary(path, data, size, tempPath) || !renameOver(tempPath, path)) {
    if (!tempPath.empty()) removeTemporary(tempPath);
    return false;
  }
  return true;
}

bool FileWriter::writeTemporary(const std::string& path, const uint8_t* data, size_t size,
                                std::string& tempPath) {
  // mkostemp opens with O_CREAT | O_EXCL: a name that exists, a planted
  // link included, is never opened, and the name cannot be guessed ahead.
  std::string name = path + TemporaryInfix + "XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  tempPath = name;
  // mkostemp makes the file private; the file it replaces was not.
  bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0;
  // close can report a delayed write error (NFS, full disk); it counts.
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool FileWriter::renameOver(const std::string& tempPath, const std::string& path) {
  if (::rename(tempPath.c_str(), path.c_str()) != 0) return false;
  // The file is replaced from here on, so a directory that cannot be synced
  // (some file systems refuse) must not make the caller think it was not.
  const int dirFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void FileWriter::removeTemporary(const std::string& tempPath) {
  ::unlink(tempPath.c_str());
}

void removeStaleTemporaries(const std::string& path, uint32_t minAgeSeconds) {
  const size_t slash = path.find_last_of('/');
  const std::string prefix =
      (slash == std::string::npos ? path : path.substr(slash + 1)) + TemporaryInfix;
  DIR* dir = ::opendir(folderOf(path).c_str());
  if (dir == nullptr) return;
  // Our own names only: the prefix, then letters and digits (a random
  // mkostemp suffix, or the process id that older versions used).
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    const std::string_view suffix = name.substr(prefix.size());
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
      continue;
    if (minAgeSeconds > 0) {
      struct stat info {};
      if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (::time(nullptr) - info.st_mtime < static_cast<time_t>(minAgeSeconds)) continue;
    }
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

namespace {

constexpr int QuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr long LockPollMs = 50;  // ms between tries of a busy lock

// A signal handler can reach nothing but a static.
volatile sig_atomic_t quitDuringLockWait = 0;

extern "C" void onQuitDuringLockWait(int signal) {
  quitDuringLockWait = signal;
}

// Catches the quit signals while a lock is waited for, and afterwards gives
// each its old handler back and passes on the one that came, so the game
// (or SDL) hears the quit as it would have without the wait.
class QuitSignalsCaught {
 public:
  QuitSignalsCaught() {
    quitDuringLockWait = 0;
    struct sigaction catcher {};
    catcher.sa_handler = onQuitDuringLockWait;
    sigemptyset(&catcher.sa_mask);
    for (size_t i = 0; i < std::size(QuitSignals); ++i) {
      sigaction(QuitSignals[i], nullptr, &previous_[i]);
      // An ignored signal (nohup) stays ignored.
      if (previous_[i].sa_handler != SIG_IGN) sigaction(QuitSignals[i], &catcher, nullptr);
    }
  }
  ~QuitSignalsCaught() {
    for (size_t i = 0; i < std::size(QuitSignals); ++i)
      sigaction(QuitSignals[i], &previous_[i], nullptr);
    if (quitDuringLockWait != 0) ::kill(::getpid(), quitDuringLockWait);
  }
  QuitSignalsCaught(const QuitSignalsCaught&) = delete;
  QuitSignalsCaught& operator=(const QuitSignalsCaught&) = delete;
  bool caught() const { return quitDuringLockWait != 0; }

 private:
  struct sigaction previous_[std::size(QuitSignals)] {};
};

}  // namespace

FileLock::FileLock(const std::string& path, uint32_t waitMs) {
  fd_ =
      ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = LockState::Locked;
    return;
  }
  if (errno == EWOULDBLOCK) {
    const QuitSignalsCaught signals;
    bool noLocks = false;
    for (uint32_t waited = 0; waited < waitMs && !signals.caught();) {
      const timespec pause{0, LockPollMs * 1'000'000};
      ::nanosleep(&pause, nullptr);  // a signal cuts it short
      waited += static_cast<uint32_t>(LockPollMs);
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = LockState::Locked;
        return;
      }
      if (errno != EWOULDBLOCK) {
        noLocks = true;  // a file system without locks: as if there were no lock file
        break;
      }
    }
    if (signals.caught()) {
      state_ = LockState::Interrupted;
    } else if (!noLocks) {
      state_ = LockState::Busy;
    }
  }
  ::close(fd_);
  fd_ = -1;
}

std::string linkTarget(const std::string& path) {
  constexpr int MostLinks = 40;  // as the system's own limit
  std::string current = path;
  for (int i = 0; i < MostLinks; ++i) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<size_t>(n) >= target.size()) return current;
    target.resize(static_cast<size_t>(n));
    current = target.front() == '/' ? target : folderOf(current) + "/" + target;
  }
  return current;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // releases the lock
}

DirectoryMade FileWriter::createDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return DirectoryMade::Created;  // less the umask
  return errno == EEXIST ? DirectoryMade::AlreadyThere : DirectoryMade::Failed;
}

}  // namespace pelundario::platform
