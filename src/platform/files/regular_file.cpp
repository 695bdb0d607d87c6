// Opening without waiting, looking at what was opened, and reading no more
// than the limit.
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace grendara {
namespace {

std::string describe(const struct stat& info, std::size_t limit) {
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
  if (S_ISFIFO(info.st_mode)) return "it is a pipe, not a file";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a file";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  if (static_cast<std::size_t>(info.st_size) > limit)
    return "it is larger than " + std::to_string(limit) + " bytes";
  return {};
}

// Opened read-only and without blocking, so that a pipe cannot hold the game.
int openChecked(const std::string& path, std::size_t limit, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else {
    why = describe(info, limit);
  }
  if (!why.empty()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string whyNotReadable(const std::string& path, std::size_t limit) {
  std::string why;
  const int fd = openChecked(path, limit, why);
  if (fd >= 0) ::close(fd);
  return why;
}

bool readRegularFile(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& why) {
  bytes.clear();
  const int fd = openChecked(path, limit, why);
  if (fd < 0) return false;
  char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = std::strerror(errno);
      break;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read is held to its limit all the same.
    if (bytes.size() > limit) {
      why = "it is larger than " + std::to_string(limit) + " bytes";
      break;
    }
  }
  ::close(fd);
  return why.empty();
}

}  // namespace grendara
