// Files on a POSIX system: the game's "\" paths, whole-file reads and the
// atomic replacement that keeps an old file whole when a write goes wrong.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/platform.h"

namespace pelundario::platform {

namespace {

constexpr size_t ReadChunk = 64 * 1024;  // bytes

// The directory that holds path, for syncing the rename into it.
std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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

std::string nativePath(const std::string& gamePath) {
  std::string path = gamePath;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Read in steps of the expected size, so a song kept for the whole run
  // holds no slack; a file that grows meanwhile still reads whole.
  struct stat info {};
  const size_t step = ::fstat(fd, &info) == 0 && info.st_size > 0
                          ? static_cast<size_t>(info.st_size) + 1
                          : ReadChunk;
  std::vector<uint8_t> data;
  bool ok = true;
  for (;;) {
    const size_t used = data.size();
    data.resize(used + step);
    const ssize_t n = ::read(fd, data.data() + used, step);
    if (n < 0 && errno == EINTR) {
      data.resize(used);
      continue;
    }
    if (n <= 0) {
      data.resize(used);
      ok = n == 0;  // a directory, for one, fails here rather than at open
      break;
    }
    data.resize(used + static_cast<size_t>(n));
  }
  ::close(fd);
  if (!ok) return false;
  data.shrink_to_fit();
  out = std::move(data);
  return true;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      data += n;
      size -= static_cast<size_t>(n);
    }
  }
  return ::close(fd) == 0 && ok;
}

bool FileWriter::replaceFile(const std::string& path, const uint8_t* data, size_t size) {
  const std::string tempPath = path + ".tmp-" + std::to_string(::getpid());
  if (!writeTemporary(tempPath, data, size) || !renameOver(tempPath, path)) {
    removeTemporary(tempPath);
    return false;
  }
  return true;
}

bool FileWriter::writeTemporary(const std::string& tempPath, const uint8_t* data, size_t size) {
  const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
  // close can report a delayed write error (NFS, full disk); it counts.
  if (::close(fd) != 0) ok = false;
  return ok;
}

bool FileWriter::renameOver(const std::string& tempPath, const std::string& path) {
  if (::rename(tempPath.c_str(), path.c_str()) != 0) return false;
  // The file is replaced from here on, so a directory that cannot be synced
  // (some file systems refuse) must not make the caller think it was not.
  const int dirFd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

void FileWriter::removeTemporary(const std::string& tempPath) {
  ::unlink(tempPath.c_str());
}

DirectoryMade FileWriter::createDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return DirectoryMade::Created;  // less the umask
  return errno == EEXIST ? DirectoryMade::AlreadyThere : DirectoryMade::Failed;
}

}  // namespace pelundario::platform
