// Opening without waiting, looking at what was opened, and reading no more
// than the limit.
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace grendara {
namespace {

// Empty for a regular file; else what it is instead.
std::string whatElse(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
  if (S_ISFIFO(info.st_mode)) return "it is a pipe, not a file";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a file";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  return {};
}

std::string describe(const struct stat& info, std::size_t limit) {
  if (std::string other = whatElse(info); !other.empty()) return other;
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

// Whether `info` is the very file the program's descriptor `fd` writes to.
bool isDescriptor(const struct stat& info, int fd) {
  struct stat own {};
  return ::fstat(fd, &own) == 0 && own.st_dev == info.st_dev && own.st_ino == info.st_ino;
}

FileIdentity identified(const struct stat& info) {
  FileIdentity identity;
  identity.exists = true;
  identity.regular = S_ISREG(info.st_mode);
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.inode = static_cast<std::uint64_t>(info.st_ino);
  return identity;
}

// Where a file not there yet would be made: a link that leads nowhere makes
// the file it leads to.
std::string whereItWouldBe(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path at = fs::absolute(path, ec);
  if (ec) return path;
  for (int links = 0; links < 40 && fs::is_symlink(fs::symlink_status(at, ec)); ++links) {
    const fs::path target = fs::read_symlink(at, ec);
    if (ec) break;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  const fs::path where = fs::weakly_canonical(at, ec);
  return (ec ? at.lexically_normal() : where).string();
}

}  // namespace

std::string whyNotWritable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISREG(info.st_mode) || S_ISCHR(info.st_mode)) return {};
    // A pipe of its own the caller gave the program, who reads it.
    if (isDescriptor(info, STDOUT_FILENO) || isDescriptor(info, STDERR_FILENO)) return {};
    return whatElse(info);
  }
  if (errno != ENOENT) return std::strerror(errno);
  // Not there yet: it is made in its folder, which must be there (and so
  // must the folder a link that leads nowhere leads into).
  for (const std::string& made : {path, whereItWouldBe(path)}) {
    std::string folder = std::filesystem::path(made).parent_path().string();
    if (folder.empty()) folder = ".";
    if (::stat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (!S_ISDIR(info.st_mode)) return std::strerror(ENOTDIR);
  }
  return {};
}

FileIdentity identifyFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return identified(info);
  FileIdentity identity;
  identity.where = whereItWouldBe(path);
  return identity;
}

FileIdentity identifyStandardInput() {
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) == 0) return identified(info);
  return {};  // closed: no file at all
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  if (a.exists && b.exists)
    return a.regular && b.regular && a.device == b.device && a.inode == b.inode;
  return !a.exists && !b.exists && !a.where.empty() && a.where == b.where;
}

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
