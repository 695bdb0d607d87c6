// What the program does with inputs and outputs that are not what they should
// be: a key script that is a folder or a device, output files that cannot be
// written, and SIGTERM in the middle of a run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "support/run_game.h"

namespace grendara {
namespace {

using testing::kToPlay;
using testing::runGame;

TEST(RunLimits, AKeyScriptThatIsNoFileIsRefusedWithOneLine) {
  struct Case {
    const char* what;
    std::string keys;
    const char* says;
  } cases[] = {
      {"a folder", "/tmp", "it is a folder, not a file"},
      {"an endless device", "/dev/zero", "it is a device, not a file"},
      {"a missing file", "/no/such/keys.txt", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = runGame("", {"--headless", "--keys", c.keys}, false);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
  }
}

TEST(RunLimits, AnOutputFileThatCannotBeWrittenIsOneLineAndStatusOne) {
  // /dev/full takes the open and refuses every byte, as a full disk does.
  for (const char* option : {"--dump-state", "--trace", "--screenshot"}) {
    SCOPED_TRACE(option);
    const testing::Run keys = testing::prepareRun(kToPlay + "\\i\\i");
    const auto run = runGame("",
                             {"--headless", "--keys", (keys.dir / "keys.txt").string(), "--clock",
                              "36000", option, "/dev/full"},
                             false);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("/dev/full"), std::string::npos) << run.errors;
  }
}

// The peak memory (kB) of a headless run of the script in `keysFile`.
long peakMemoryOfRun(const std::string& keysFile) {
  const pid_t game = testing::spawnProgram({GRENDARA_BINARY, "--headless", "--keys", keysFile},
                                           testing::childEnvironment({}), "/dev/null", "/dev/null");
  int status = 0;
  struct rusage usage {};
  if (game == 0 || ::wait4(game, &status, 0, &usage) != game) return -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

TEST(RunLimits, AKeyScriptTakesNoMoreMemoryForBeingLong) {
  // A quit at once, then ten million keys the game never reaches: the script
  // is checked through and read as a stream, never held whole.
  const std::string quit = kToPlay + "xy\n\n";
  const testing::Run shortScript = testing::prepareRun(quit);
  const testing::Run longScript = testing::prepareRun(quit + std::string(10'000'000, '6'));
  // (The test's own copy of the long script is gone by now: a child started
  // while it was held could count it as its own.)
  const long small = peakMemoryOfRun((shortScript.dir / "keys.txt").string());
  const long large = peakMemoryOfRun((longScript.dir / "keys.txt").string());
  ASSERT_GT(small, 0);
  ASSERT_GT(large, 0);
  EXPECT_LT(large - small, 4 * 1024) << small << " kB, then " << large << " kB";
}

TEST(RunLimits, SigtermEndsARunningGameAtOnceWithStatusZero) {
  // Far more idle turns than the test waits for.
  testing::Run run = testing::prepareRun(kToPlay + testing::repeat("\\i", 200000));
  const pid_t game = testing::spawnProgram(
      {GRENDARA_BINARY, "--headless", "--keys", (run.dir / "keys.txt").string(), "--dump-state",
       run.state().string(), "--trace", (run.dir / "trace").string(), "--trace-limit", "1"},
      testing::childEnvironment({}), "/dev/null", (run.dir / "err").string());
  ASSERT_NE(game, 0);
  // Told only once it plays: the first turn's line is in the trace.
  for (int i = 0; i < 3000 && testing::slurp(run.dir / "trace").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  int status = 0;
  ASSERT_EQ(::waitpid(game, &status, WNOHANG), 0) << "the game ended before it was told to";
  ::kill(game, SIGTERM);
  const auto told = std::chrono::steady_clock::now();
  EXPECT_EQ(testing::waitForExit(game), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - told, std::chrono::seconds(5));
  // It ended as a game ends: its state dump was written.
  EXPECT_NE(testing::slurp(run.state()).find("\"mapX\":45"), std::string::npos);
}

}  // namespace
}  // namespace grendara
