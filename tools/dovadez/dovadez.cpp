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
#include <iostream>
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
    "permission bits; a symbolic link is followed and the file it names rewritten.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 FILE could not be read or rewritten, 2 bad usage.\n";

// The temporary file being written, removed by the signal handler when
// dovadez is interrupted (Ctrl-C, a hang-up, SIGTERM) before it is renamed.
char pendingTemporary[PATH_MAX + 64] = "";

void onInterrupt(int caught) {
  if (pendingTemporary[0] != '\0') ::unlink(pendingTemporary);
  ::signal(caught, SIG_DFL);
  ::raise(caught);
}

// The signals that end dovadez, held back while the temporary file is made
// and named for the handler, so that none comes between the two.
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

struct Failure {
  std::string message;
};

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

std::vector<std::uint8_t> readAll(int fd, const std::string& file) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw Failure{describe("cannot read", file)};
    if (got == 0) return bytes;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
}

void writeAll(int fd, const std::vector<std::uint8_t>& bytes, const std::string& file) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw Failure{describe("cannot write", file)};
    done += static_cast<std::size_t>(put);
  }
}

// The new content goes to a temporary file beside the old one and is renamed
// over it, so an interrupted run leaves the old file whole.
void scrambleFile(const std::string& file, const std::string& key) {
  char resolved[PATH_MAX];
  if (!::realpath(file.c_str(), resolved)) throw Failure{describe("cannot read", file)};
  const std::string target = resolved;

  FileDescriptor in(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.get() < 0) throw Failure{describe("cannot read", file)};
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) throw Failure{describe("cannot read", file)};
  if (!S_ISREG(info.st_mode)) throw Failure{"cannot read '" + file + "': not a regular file"};
  std::vector<std::uint8_t> bytes = readAll(in.get(), file);
  in.close();

  if (!dovadez::scramble(bytes, key)) throw Failure{"the cipher library could not start"};

  const auto slash = target.rfind('/');
  const std::string directory = target.substr(0, slash + 1);
  std::string temporary = directory + "." + target.substr(slash + 1) + ".dovadez-XXXXXX";
  const sigset_t ending = endingSignals();
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &ending, &previous);
  FileDescriptor out(::mkstemp(temporary.data()));
  if (out.get() >= 0 && temporary.size() < sizeof pendingTemporary)
    std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (out.get() < 0) throw Failure{describe("cannot write beside", file)};
  try {
    writeAll(out.get(), bytes, file);
    if (::fchmod(out.get(), info.st_mode & 07777) != 0)
      throw Failure{describe("cannot set the mode of", file)};
    if (::fsync(out.get()) != 0 || !out.close()) throw Failure{describe("cannot write", file)};
    if (::rename(temporary.c_str(), target.c_str()) != 0)
      throw Failure{describe("cannot replace", file)};
    pendingTemporary[0] = '\0';
  } catch (const Failure&) {
    ::unlink(temporary.c_str());
    pendingTemporary[0] = '\0';
    throw;
  }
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
  }
  return 0;
}

}  // namespace
}  // namespace grendara

int main(int argc, char** argv) {
  return grendara::run(std::vector<std::string>(argv + 1, argv + argc));
}
