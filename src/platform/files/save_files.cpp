// Saving over an old game without ever losing it, and loading without ever
// writing: temporary files, the cipher run on them, and plain reasons.
#include "platform/files/save_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/files/cipher_run.h"
#include "platform/files/regular_file.h"

namespace grendara {
namespace {

FileOutcome failed(std::string why) {
  return FileOutcome{false, std::move(why)};
}

// What a name that is not a regular file names, for the player.
std::string notRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "that name is a folder";
  if (S_ISFIFO(mode)) return "that name is a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "that name is a device, not a file";
  return "that name is not a regular file";
}

// Why writing stopped, from errno.
std::string writeTrouble() {
  switch (errno) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return "the disk is full";
    case EROFS:
    case EACCES:
    case EPERM:
      return "that folder cannot be written to";
    case ENOENT:
    case ENOTDIR:
      return "there is no such folder";
    case ENAMETOOLONG:
      return "that name is too long";
    default:
      return "could not write that file";
  }
}

// The temporary name a save is written under beside the old one: the prefix
// and mkstemp's six letters or digits.
constexpr std::string_view kSavePrefix = ".grendara-save-";

bool isSaveTemporaryName(std::string_view name) {
  if (name.size() != kSavePrefix.size() + 6 || !name.starts_with(kSavePrefix)) return false;
  for (const char c : name.substr(kSavePrefix.size()))
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Removes from `folder` what saves that never finished (a game killed
// mid-save) left there: the game's own temporary files, regular and the
// player's own, untouched for a minute. A save under way is far younger.
void sweepStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    if (!isSaveTemporaryName(entry->d_name)) continue;
    struct stat info {};
    if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || now - info.st_mtime < 60) continue;
    ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// Closes a descriptor and removes a temporary file when it goes out of scope,
// unless the file was taken on (renamed into place): whatever way the save
// ends, an error or the end of the program thrown through it included.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string pattern) : path_(std::move(pattern)) {
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) path_.clear();
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    closeNow();
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  bool made() const { return !path_.empty(); }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  bool closeNow() {
    if (fd_ < 0) return true;
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void keep() { path_.clear(); }

 private:
  std::string path_;
  int fd_ = -1;
};

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

// Reads at most `limit` bytes, and one more to tell that there were more.
bool readUpTo(int fd, std::size_t limit, std::string& bytes) {
  bytes.clear();
  char buffer[4096];
  while (bytes.size() <= limit) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Whether `name` is a save of the saves folder's: one typed without a folder.
bool inSavesFolder(const std::string& name, const SaveCipher& cipher) {
  return !cipher.savesFolder.empty() && !name.empty() && name.find('/') == std::string::npos;
}

// Makes the folders of `folder` that are missing, each private to the player.
bool makeFolders(const std::string& folder) {
  std::filesystem::path made;
  for (const auto& part : std::filesystem::path(folder)) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

FileOutcome saveScrambledFile(const std::string& typed, std::string_view text,
                              const SaveCipher& cipher) {
  if (cipher.program.empty()) return failed("the dovadez cipher utility is missing");
  if (typed.empty()) return failed("no name was given");
  std::string name = typed;
  if (inSavesFolder(typed, cipher)) {
    if (!makeFolders(cipher.savesFolder)) return failed(writeTrouble());
    name = cipher.savesFolder + "/" + typed;
  }

  // An existing save is replaced where it really lies (a link stays a link).
  std::string target = name;
  mode_t mode = 0666;
  struct stat info {};
  if (::stat(name.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return failed(notRegular(info.st_mode));
    // A save the player made read-only stays as it is (even for root).
    if ((info.st_mode & 0222) == 0 ||
        (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES))
      return failed("that file is read-only");
    char resolved[PATH_MAX];
    if (::realpath(name.c_str(), resolved)) target = resolved;
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    return failed(writeTrouble());
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  const std::filesystem::path targetPath(target);
  const std::string folder =
      targetPath.has_parent_path() ? targetPath.parent_path().string() : std::string(".");

  sweepStaleTemporaries(folder);
  // A short name of its own, so that even the longest save name fits beside
  // it. mkstemp makes it new (O_CREAT|O_EXCL) and 0600: the game in plain
  // text is for the player's eyes only until it is scrambled.
  TemporaryFile temporary(folder + "/" + std::string(kSavePrefix) + "XXXXXX");
  if (!temporary.made()) return failed(writeTrouble());
  if (!writeAll(temporary.fd(), text) || !temporary.closeNow()) return failed(writeTrouble());

  if (std::string why = runCipher(cipher, temporary.path()); !why.empty()) return failed(why);
  // A cipher that leaves the text as it was would put a plain file on disk.
  std::string scrambled, trouble;
  if (!readRegularFile(temporary.path(), text.size() + 1, scrambled, trouble))
    return failed("could not write that file");
  if (scrambled == text) return failed("the dovadez cipher utility failed");
  {
    // Scrambled, it takes the old save's mode.
    const int fd = ::open(temporary.path().c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) return failed(writeTrouble());
  }
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) return failed(writeTrouble());
  temporary.keep();
  syncFolder(folder);
  return FileOutcome{true, {}};
}

FileOutcome loadScrambledFile(const std::string& typed, std::size_t limit, const SaveCipher& cipher,
                              std::string& text) {
  text.clear();
  if (cipher.program.empty()) return failed("the dovadez cipher utility is missing");
  std::string name = typed;
  if (inSavesFolder(typed, cipher)) {
    // A save from before the saves folder, in the working folder, still loads
    // when the saves folder has none of that name.
    struct stat info {};
    name = cipher.savesFolder + "/" + typed;
    if (::lstat(name.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR) &&
        ::lstat(typed.c_str(), &info) == 0)
      name = typed;
  }
  // Opened without waiting, so a pipe cannot hold the game; refused unless regular.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return failed("there is no such file");
    if (errno == EACCES) return failed("that file cannot be read");
    return failed("that file cannot be opened");
  }
  struct stat info {};
  std::string scrambled;
  const bool statted = ::fstat(fd, &info) == 0;
  const bool regular = statted && S_ISREG(info.st_mode);
  const bool read =
      regular && static_cast<std::size_t>(info.st_size) <= limit && readUpTo(fd, limit, scrambled);
  ::close(fd);
  if (!statted) return failed("that file cannot be read");
  if (!regular) return failed(notRegular(info.st_mode));
  if (static_cast<std::size_t>(info.st_size) > limit || scrambled.size() > limit)
    return failed("that file is far too large for a saved game");
  if (!read) return failed("that file cannot be read");

  // The copy is the game's own, in its private temporary folder.
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp && *tmp == '/' ? tmp : "/tmp";
  TemporaryFile copy(folder + "/grendara-load-XXXXXX");
  if (!copy.made()) return failed("no room for a temporary copy of it");
  if (!writeAll(copy.fd(), scrambled) || !copy.closeNow())
    return failed("no room for a temporary copy of it");
  if (std::string why = runCipher(cipher, copy.path()); !why.empty()) return failed(why);
  std::string trouble;
  if (!readRegularFile(copy.path(), limit, text, trouble))
    return failed("that file cannot be read");
  return FileOutcome{true, {}};
}

}  // namespace grendara
