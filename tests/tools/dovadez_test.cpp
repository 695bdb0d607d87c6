// dovadez, the save-file scrambler: running it twice with one key gives the
// file back byte for byte, it keeps the file's mode and links, and it answers
// bad use, and files it must not or cannot rewrite, with one line and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

using testing::slurp;

// Runs dovadez as a child process on files in a fresh temporary directory and checks its exit
// status, what it prints, the file's bytes and attributes, and what is left in the directory. The
// fixture's dovadez() starts the program, waits with a time limit and returns an Outcome; write()
// lays down a file and entries() lists the directory to show leftovers. Most round trips scramble
// a file, check that it changed, then run the same key again and compare with the plain text.
// Cases that change modes put them back where later steps or the removal of the directory need
// access.
struct Outcome {
  int status = -1;
  std::string out, errors;
};

class DovadezTest : public testing::TempDirTest {
 protected:
  // Runs dovadez with `args`; one that has not ended within ten seconds is
  // stopped and counts as status -2. With `memoryLimit` (in KiB) it runs with
  // no more address space than that.
  Outcome dovadez(std::vector<std::string> args, long memoryLimit = 0) {
    args.insert(args.begin(), GRENDARA_DOVADEZ);
    // The shell sets the limit on itself and then becomes dovadez through exec, so the process id,
    // signals and exit status are those of dovadez. The "sh" after the command fills $0, which
    // leaves the program's path and its arguments in "$@".
    if (memoryLimit > 0)
      args.insert(
          args.begin(),
          {"/bin/sh", "-c", "ulimit -v " + std::to_string(memoryLimit) + " && exec \"$@\"", "sh"});
    // These lie in the tested directory and are removed before the return, so entries() does not
    // list them.
    const std::string outFile = path(".stdout"), errFile = path(".stderr");
    Outcome outcome;
    const pid_t pid = testing::spawnProgram(args, testing::childEnvironment({}), outFile, errFile);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    bool stopped = false;
    // With WNOHANG, waitpid gives 0 as long as the child runs and its id once it has ended, so the
    // loop sleeps 10 ms between looks. A pid of 0 counts as a program that did not start and gives
    // status -1.
    while (pid != 0 && ::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        // Set only after the killed child has been collected. Status -2 keeps a hang apart from a
        // real exit code and from 128 plus a signal number.
        stopped = true;
        break;
      }
      ::usleep(10000);
    }
    if (pid == 0 || stopped)
      outcome.status = stopped ? -2 : -1;
    else
      outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = slurp(outFile);
    outcome.errors = slurp(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return outcome;
  }

  // Replaces the content of a file that already exists but keeps its mode, so the file must be
  // writable. The stream is a temporary and closes at the end of its statement, so the bytes are
  // in the file before dovadez starts.
  std::string write(const std::string& name, const std::string& content) {
    const std::string file = path(name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    return file;
  }

  // What the directory holds besides the captured outputs: a leftover
  // temporary file would show here.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order; callers give the expected names in sorted order.
    std::sort(names.begin(), names.end());
    return names;
  }
};

std::string allByteValues(int repeats) {
  std::string bytes;
  for (int r = 0; r < repeats; ++r)
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

// 3 * 1048576 = 3145728 bytes from a xorshift generator with a fixed seed, so every run tests the
// same content. The seed must not be 0, because the generator would then give nothing but zeros.
std::string largeContent() {
  std::string bytes(3 << 20, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x >> 24);
  }
  return bytes;
}

TEST_F(DovadezTest, RunningTwiceWithOneKeyRestoresEveryByte) {
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"an empty file", ""},
      {"one byte", "7"},
      {"a save line", " 1            2            -32768        32767         \r\n"},
      {"binary with zeros", std::string(40, '\0') + allByteValues(3) + std::string(9, '\0')},
      {"three megabytes", largeContent()},
  };
  for (const Case& c : cases) {
    // Every case reuses one name, so the check after the loop expects that single file and nothing
    // dovadez may have left beside it.
    const std::string file = write("save.txt", c.content);
    ASSERT_EQ(dovadez({"48213", file}).status, 0) << c.what;
    const std::string scrambled = slurp(file);
    // The scrambled file has the length of the plain one: no header or padding is added, even for
    // the empty file.
    EXPECT_EQ(scrambled.size(), c.content.size()) << c.what;
    // Eight bytes and more cannot all come through unchanged by chance.
    if (c.content.size() >= 8) {
      EXPECT_NE(scrambled, c.content) << c.what;
    }
    ASSERT_EQ(dovadez({"48213", file}).status, 0) << c.what;
    EXPECT_EQ(slurp(file), c.content) << c.what;
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
}

// Files a and c share a key and must come out the same, while b has another key and must differ.
// The file's name therefore plays no part in the scramble.
TEST_F(DovadezTest, TheKeyDecidesTheScramble) {
  const std::string plain = "The same save line for every key.\r\n";
  const std::string a = write("a", plain), b = write("b", plain), c = write("c", plain);
  ASSERT_EQ(dovadez({"00001", a}).status, 0);
  ASSERT_EQ(dovadez({"00002", b}).status, 0);
  ASSERT_EQ(dovadez({"00001", c}).status, 0);
  EXPECT_NE(slurp(a), slurp(b));
  EXPECT_EQ(slurp(a), slurp(c));
  // Unscrambling with another key does not give the plain text back.
  ASSERT_EQ(dovadez({"00003", a}).status, 0);
  EXPECT_NE(slurp(a), plain);
}

TEST_F(DovadezTest, TheKeystreamStaysTheSameSoSavedGamesKeepLoading) {
  // Zero bytes scrambled show the keystream itself; games saved on disk rely on it.
  const std::string file = write("zeros", std::string(16, '\0'));
  ASSERT_EQ(dovadez({"27182", file}).status, 0);
  std::string hex;
  // Reading as unsigned char keeps bytes from 80 up positive, so the shift gives an index from 0
  // to 15. A byte CF becomes "cf".
  for (unsigned char c : slurp(file)) {
    constexpr const char* kDigits = "0123456789abcdef";
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  // Sixteen bytes as 32 digits. A change in the program that alters this string would make files
  // scrambled earlier with the same key unreadable.
  EXPECT_EQ(hex, "cf76a009097ed5c4b202e5d3e01e3c01");
}

TEST_F(DovadezTest, TheFileKeepsItsPermissionBits) {
  // 0620 and 0640 are modes that a plainly created file would not have. Under a umask of 022, a
  // new file asked for as 0620 would get only 0600, so the mode has to be set explicitly if the
  // file is replaced.
  for (mode_t mode : {0600, 0640, 0755, 0620}) {
    const std::string file = write("save.txt", "keep my mode");
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    ASSERT_EQ(dovadez({"12345", file}).status, 0) << std::oct << mode;
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, mode) << std::oct << mode;
    ::chmod(file.c_str(), 0600);
  }
}

// Replacing the link itself by a regular file would leave the target plain, so both are looked at.
// The second run names the target directly: one more pass with the same key restores it, which
// shows that the first run scrambled it exactly once.
TEST_F(DovadezTest, ASymbolicLinkStaysALinkAndItsFileIsRewritten) {
  const std::string target = write("real.txt", "through the link");
  const std::string link = path("link.txt");
  std::filesystem::create_symlink(target, link);
  ASSERT_EQ(dovadez({"12345", link}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_NE(slurp(target), "through the link");
  ASSERT_EQ(dovadez({"12345", target}).status, 0);
  EXPECT_EQ(slurp(target), "through the link");
}

// Bad arguments give 2 and a path that cannot be rewritten gives 1. Most of the bad keys come with
// a real file, so a key accepted by mistake would show as changed content.
TEST_F(DovadezTest, BadUseExitsWithTwoAndAMissingFileWithOneLeavingFilesAlone) {
  const std::string file = write("save.txt", "untouched");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {"no arguments", {}, 2},
      {"only a key", {"12345"}, 2},
      {"three arguments", {"12345", file, file}, 2},
      {"a four-digit key", {"1234", file}, 2},
      {"a six-digit key", {"123456", file}, 2},
      {"a key with a letter", {"12a45", file}, 2},
      {"a signed key", {"-1234", file}, 2},
      {"a key with a blank", {" 1234", file}, 2},
      {"an unknown option", {"--scramble"}, 2},
      {"a missing file", {"12345", path("nowhere.txt")}, 1},
      {"a directory", {"12345", dir_.string()}, 1},
  };
  for (const Case& c : cases) {
    const Outcome o = dovadez(c.args);
    EXPECT_EQ(o.status, c.status) << c.what;
    EXPECT_EQ(std::count(o.errors.begin(), o.errors.end(), '\n'), 1) << c.what << ": " << o.errors;
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(o.errors.rfind("dovadez: ", 0), 0u) << c.what;
    EXPECT_EQ(slurp(file), "untouched") << c.what;
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
}

TEST_F(DovadezTest, AFileItCannotReadOrReplaceFailsWithOne) {
  // The modes set below do not bind root, so the expected failures would not come about.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads and writes whatever the modes say";
  const std::string unreadable = write("locked.txt", "no reading");
  ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
  EXPECT_EQ(dovadez({"12345", unreadable}).status, 1);
  ::chmod(unreadable.c_str(), 0600);

  // In a directory it may not write to, the file stays as it was.
  const std::filesystem::path shut = dir_ / "shut";
  std::filesystem::create_directory(shut);
  const std::string inside = (shut / "save.txt").string();
  std::ofstream(inside, std::ios::binary) << "stays plain";
  // Mode 0500 allows the folder to be entered and read, but no entry to be created, renamed or
  // removed. The file's own mode still permits writing, so the failure comes from the folder. The
  // mode goes back to 0700 afterwards, since TearDown could not empty the folder otherwise.
  ASSERT_EQ(::chmod(shut.c_str(), 0500), 0);
  EXPECT_EQ(dovadez({"12345", inside}).status, 1);
  EXPECT_EQ(slurp(inside), "stays plain");
  ::chmod(shut.c_str(), 0700);
}

// Putting a new file in place of one name would give that name another inode and leave the other
// name with the plain text. The same inode number and a link count of 2 show that the content was
// rewritten within the file itself.
TEST_F(DovadezTest, AHardLinkedFileStaysOneFileUnderEveryNameAndKeepsItsMode) {
  const std::string file = write("save.txt", "one file, two names");
  const std::string other = path("other.txt");
  ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ASSERT_EQ(dovadez({"12345", file}).status, 0);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(slurp(other), "one file, two names");
  EXPECT_EQ(slurp(other), slurp(file));
  // Run under the other name, the same key restores the text, which is then read back through the
  // first.
  ASSERT_EQ(dovadez({"12345", other}).status, 0);
  EXPECT_EQ(slurp(file), "one file, two names");
  EXPECT_EQ(entries(), (std::vector<std::string>{"other.txt", "save.txt"}));
}

TEST_F(DovadezTest, AFileOfAnotherOwnerKeepsItsOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another owner";
  const std::string file = write("save.txt", "nobody's save");
  // The file is given away before its mode is set. The tool runs as root here, so a replacement
  // file would belong to root unless its owner and group were carried over.
  ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0664), 0);
  ASSERT_EQ(dovadez({"12345", file}).status, 0);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0664u);
  EXPECT_NE(slurp(file), "nobody's save");
}

// A temporary file named after the original with something added would exceed the limit and could
// not be created, so this fails if the tool builds its names that way.
TEST_F(DovadezTest, TheLongestNameTheFolderAllowsIsRewritten) {
  const long longest = ::pathconf(dir_.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 when there is no limit or on an error, and the cast below would turn that
  // into a huge length.
  ASSERT_GT(longest, 0);
  const std::string name(static_cast<std::size_t>(longest), 'n');
  const std::string file = write(name, "a long name");
  const Outcome o = dovadez({"12345", file});
  ASSERT_EQ(o.status, 0) << o.errors;
  EXPECT_NE(slurp(file), "a long name");
  ASSERT_EQ(dovadez({"12345", file}).status, 0);
  EXPECT_EQ(slurp(file), "a long name");
  EXPECT_EQ(entries(), std::vector<std::string>{name});
}

// What it refuses, it refuses with one line and without touching anything.
void expectRefused(const Outcome& o, const std::string& says, const char* what) {
  // Looks only at the status and the message, which must be one line with the prefix and the
  // reason in `says`. The callers check what is left on disk.
  EXPECT_EQ(o.status, 1) << what << ": " << o.errors;
  EXPECT_EQ(std::count(o.errors.begin(), o.errors.end(), '\n'), 1) << what << ": " << o.errors;
  EXPECT_EQ(o.errors.rfind("dovadez: ", 0), 0u) << what << ": " << o.errors;
  EXPECT_NE(o.errors.find(says), std::string::npos) << what << ": " << o.errors;
}

// Opening a pipe to read normally blocks until someone opens it to write. Such a wait would end at
// the ten-second deadline with status -2 and fail the check for 1.
TEST_F(DovadezTest, APipeIsRefusedAtOnceWithoutWaitingForAWriter) {
  const std::string fifo = path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  expectRefused(dovadez({"12345", fifo}), "not a regular file", "a pipe");
  EXPECT_EQ(entries(), std::vector<std::string>{"pipe"});
}

// There is no skip for root here, although root can open a 0444 file for writing. The refusal must
// therefore rest on the mode bits and not on a failed open.
TEST_F(DovadezTest, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  const std::string file = write("save.txt", "read me only");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  expectRefused(dovadez({"12345", file}), "read-only", "a 0444 file");
  EXPECT_EQ(slurp(file), "read me only");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
}

// The limit itself is 16 * 1048576 = 16777216 bytes, and the first case has 16777217. The second
// runs with 256 MiB of address space for a 2 GiB file, so loading it before looking at its size
// would fail with something other than the expected message.
TEST_F(DovadezTest, AFileOverSixteenMebibytesIsRefusedBeforeItIsRead) {
  // Sparse files: their size costs no disk.
  struct Case {
    const char* what;
    off_t size;
    long memoryLimit;  // KiB; reading the file whole would not fit
  } cases[] = {
      {"one byte over", (off_t{16} << 20) + 1, 0},
      {"two gigabytes", off_t{2} << 30, 256 * 1024},
  };
  for (const Case& c : cases) {
    const std::string file = write("huge.sav", "");
    // Lengthens the empty file with a hole, which reads as zeros and takes up no blocks.
    ASSERT_EQ(::truncate(file.c_str(), c.size), 0) << c.what;
    long limit = c.memoryLimit;
#if defined(__SANITIZE_ADDRESS__)
    limit = 0;  // the address sanitizer's shadow alone takes more
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    limit = 0;
#endif
#endif
    expectRefused(dovadez({"12345", file}, limit), "larger than", c.what);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, c.size) << c.what;
    // Still no blocks: content written into the file would have taken some, even if the size had
    // stayed the same.
    EXPECT_EQ(info.st_blocks, 0) << c.what;
    EXPECT_EQ(entries(), std::vector<std::string>{"huge.sav"}) << c.what;
    std::filesystem::remove(file);
  }
}

TEST_F(DovadezTest, HelpSaysItIsNoCryptographyAndVersionNamesTheTool) {
  const Outcome help = dovadez({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: dovadez KEY FILE"), std::string::npos);
  EXPECT_NE(help.out.find("not cryptography"), std::string::npos);
  const Outcome version = dovadez({"--version"});
  EXPECT_EQ(version.status, 0);
  // The blank after the name sets the version line apart from error lines, which start with
  // "dovadez: ".
  EXPECT_EQ(version.out.rfind("dovadez ", 0), 0u);
}

}  // namespace
}  // namespace grendara
