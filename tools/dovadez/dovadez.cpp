// dovadez KEY FILE: scrambles Grendara's save files in place. Running it a
// second time with the same key gives back the file as it was.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "platform/files/cipher_key.h"
#include "platform/files/keystream.h"

namespace grendara {
namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kHelp =
    "Usage: dovadez KEY FILE\n"
    "Scrambles FILE in place with KEY, a number of exactly five decimal digits.\n"
    "Running it again with the same KEY restores the file byte for byte, so the one\n"
    "command both scrambles and unscrambles. Grendara runs it over its save files.\n"
    "\n"
    "Its keystream is ChaCha20's (libsodium), keyed from KEY. With a key of only\n"
    "five digits it is a scrambler that keeps save files from being read or edited\n"
    "at a glance, not cryptography: it hides nothing from a determined reader.\n"
    "\n"
    "FILE is replaced through a temporary file in its own directory, keeping its\n"
    "permission bits, owner and group; a file with more than one name (hard links)\n"
    "is written over in place. A symbolic link is followed and the file it names\n"
    "rewritten. Refused: anything but a regular file, a file larger than 16 MiB,\n"
    "a read-only file.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 FILE could not be read or rewritten, 2 bad usage.\n";

struct Failure {
  std::string message;
};

// Far above any save (the game itself reads no more than a few kilobytes of
// one), and low enough that the whole file is held in memory.
constexpr std::uint64_t kLargestFile = 16u << 20;

std::string describe(const std::string& what, const std::string& file) {
  return what + " '" + file + "': " + std::strerror(errno);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, so that a failing close can be reported.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The temporary file being written, removed by the signal handler when
// dovadez is interrupted (Ctrl-C, a hang-up, SIGTERM) before it is renamed.
char pendingTemporary[PATH_MAX + 64] = "";

void onInterrupt(int caught) {
  if (pendingTemporary[0] != '\0') ::unlink(pendingTemporary);
  ::signal(caught, SIG_DFL);
  ::raise(caught);
}

// The signals that end dovadez, held back while the temporary file is made
// and named for the handler, and while it is renamed or removed, so that none
// comes between the two.
sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int caught : {SIGINT, SIGHUP, SIGTERM}) sigaddset(&set, caught);
  return set;
}

void removeTemporaryOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  action.sa_mask = endingSignals();
  for (const int caught : {SIGINT, SIGHUP, SIGTERM}) ::sigaction(caught, &action, nullptr);
}

// The ending signals held back for as long as it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t ending = endingSignals();
    ::sigprocmask(SIG_BLOCK, &ending, &previous_);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

// The one temporary file of a run, in the folder of the file it will replace
// under a short name of its own (the file's own name may already be as long
// as the folder allows). It is removed unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& directory) : path_(directory + ".dovadez-XXXXXX") {
    const SignalsHeld held;
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0 || path_.size() >= sizeof pendingTemporary) {
      if (fd_ >= 0) ::close(fd_), ::unlink(path_.c_str());
      fd_ = -1;
      path_.clear();
      return;
    }
    std::memcpy(pendingTemporary, path_.c_str(), path_.size() + 1);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    remove();
  }
  bool made() const { return !path_.empty(); }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  // Renamed over `target`: there is nothing left to remove.
  bool renameOver(const std::string& target) {
    const SignalsHeld held;
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    forget();
    return true;
  }
  void remove() {
    const SignalsHeld held;
    if (!path_.empty()) ::unlink(path_.c_str());
    forget();
  }

 private:
  void forget() {
    path_.clear();
    pendingTemporary[0] = '\0';
  }

  std::string path_;
  int fd_ = -1;
};

// The whole file, which fstat gave as `size` bytes; one that grows past the
// limit while it is read is refused all the same.
std::vector<std::uint8_t> readAll(int fd, std::uint64_t size, const std::string& file) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw Failure{describe("cannot read", file)};
    if (got == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(got) > kLargestFile)
      throw Failure{"cannot read '" + file + "': it grew larger than 16 MiB while it was read"};
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
}

// Writes `bytes` at the start of `fd`; false with errno set when it could not.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return false;
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

std::string whyNotRegular(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a directory, not a regular file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// Replaces `target` with `bytes` through a temporary file beside it, made the
// same as the old one in owner, group and permission bits: an interrupted
// run leaves the old file whole. False, with nothing changed, when the new
// file cannot be given the old one's owner and group.
bool replaceThroughTemporary(const std::string& target, const struct stat& info,
                             const std::vector<std::uint8_t>& bytes, const std::string& file) {
  TemporaryFile temporary(target.substr(0, target.rfind('/') + 1));
  if (!temporary.made()) throw Failure{describe("cannot write beside", file)};
  // A folder may hand its own group to new files: compare with what was made.
  struct stat made {};
  if (::fstat(temporary.fd(), &made) != 0) throw Failure{describe("cannot write beside", file)};
  if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) &&
      ::fchown(temporary.fd(), info.st_uid, info.st_gid) != 0)
    return false;
  if (!writeAll(temporary.fd(), bytes)) throw Failure{describe("cannot write", file)};
  if (::fchmod(temporary.fd(), info.st_mode & 07777) != 0)
    throw Failure{describe("cannot set the mode of", file)};
  if (::fsync(temporary.fd()) != 0 || !temporary.close())
    throw Failure{describe("cannot write", file)};
  if (!temporary.renameOver(target)) throw Failure{describe("cannot replace", file)};
  return true;
}

// Writes `bytes` over the file itself, the same inode, so that its other
// names (hard links), its owner and its mode stay as they were. A write that
// fails part way puts the old bytes, `old`, back.
void rewriteInPlace(const std::string& target, const struct stat& info,
                    const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& old,
                    const std::string& file) {
  FileDescriptor out(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (out.get() < 0) throw Failure{describe("cannot write", file)};
  struct stat now {};
  if (::fstat(out.get(), &now) != 0) throw Failure{describe("cannot write", file)};
  if (now.st_dev != info.st_dev || now.st_ino != info.st_ino || !S_ISREG(now.st_mode) ||
      now.st_size != info.st_size)
    throw Failure{"cannot write '" + file + "': it was changed while it was read"};
  if (!writeAll(out.get(), bytes) || ::fsync(out.get()) != 0) {
    const int error = errno;
    const bool restored = writeAll(out.get(), old) && ::fsync(out.get()) == 0;
    errno = error;
    throw Failure{describe("cannot write", file) +
                  (restored ? "" : "; it may be left part scrambled")};
  }
  if (!out.close()) throw Failure{describe("cannot write", file)};
}

// Reads the file whole, scrambles it in memory, then writes it back: through
// a temporary file renamed over it when that gives the very same file again,
// else (more than one link, or an owner the new file cannot be given) in place.
void scrambleFile(const std::string& file, const std::string& key) {
  char resolved[PATH_MAX];
  if (!::realpath(file.c_str(), resolved)) throw Failure{describe("cannot read", file)};
  const std::string target = resolved;

  // Opened without waiting, so that a pipe cannot hold it; then looked at.
  FileDescriptor in(::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (in.get() < 0) throw Failure{describe("cannot read", file)};
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) throw Failure{describe("cannot read", file)};
  if (!S_ISREG(info.st_mode))
    throw Failure{"cannot read '" + file + "': " + whyNotRegular(info.st_mode)};
  if (static_cast<std::uint64_t>(info.st_size) > kLargestFile)
    throw Failure{"cannot read '" + file + "': it is larger than 16 MiB, far too large for a save"};
  // A file without a write bit is left alone, whoever runs this: replacing it
  // would undo what its owner chose.
  if ((info.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    throw Failure{"cannot rewrite '" + file + "': it is read-only"};
  const int flags = ::fcntl(in.get(), F_GETFL);
  if (flags < 0 || ::fcntl(in.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    throw Failure{describe("cannot read", file)};
  const std::vector<std::uint8_t> old =
      readAll(in.get(), static_cast<std::uint64_t>(info.st_size), file);
  in.close();

  std::vector<std::uint8_t> bytes = old;
  if (!dovadez::scramble(bytes, key)) throw Failure{"the cipher library could not start"};

  if (info.st_nlink == 1 && replaceThroughTemporary(target, info, bytes, file)) return;
  rewriteInPlace(target, info, bytes, old, file);
}

int run(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << kHelp;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "dovadez " DOVADEZ_VERSION "\n";
    return 0;
  }
  if (args.size() != 2) {
    std::cerr << "dovadez: usage: dovadez KEY FILE (see dovadez --help)\n";
    return kBadUsage;
  }
  if (!isCipherKey(args[0])) {
    std::cerr << "dovadez: KEY must be exactly five decimal digits, not '" << args[0] << "'\n";
    return kBadUsage;
  }
  removeTemporaryOnInterrupt();
  try {
    scrambleFile(args[1], args[0]);
  } catch (const Failure& failure) {
    std::cerr << "dovadez: " << failure.message << '\n';
    return kFailed;
  } catch (const std::bad_alloc&) {
    std::cerr << "dovadez: not enough memory for '" << args[1] << "'\n";
    return kFailed;
  } catch (const std::exception& e) {
    std::cerr << "dovadez: '" << args[1] << "': " << e.what() << '\n';
    return kFailed;
  }
  return 0;
}

}  // namespace
}  // namespace grendara

int main(int argc, char** argv) {
  return grendara::run(std::vector<std::string>(argv + 1, argv + argc));
}
