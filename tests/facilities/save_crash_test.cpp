// A save is never lost to a crash: the game killed at random moments while it
// saves one game after another to one name leaves a file that always loads,
// as one of the games it was saving; and Ctrl-C or a hang-up meanwhile ends
// the game as a quit would, leaving no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

using testing::slurp;

class SaveCrash : public testing::TempDirTest {
 protected:
  // The numbers of a save, unscrambled from a copy; empty when it is not one.
  std::vector<int> savedNumbers(const std::string& file) {
    const std::string copy = path("copy");
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    const int status = testing::waitForExit(testing::spawnProgram({GRENDARA_DOVADEZ, "27182", copy},
                                                                  testing::childEnvironment({}),
                                                                  "/dev/null", "/dev/null"));
    std::vector<int> numbers;
    if (status != 0) return numbers;
    std::istringstream in(slurp(copy));
    for (int n; in >> n;) numbers.push_back(n);
    return numbers;
  }
};

TEST_F(SaveCrash, AKilledSaveLeavesTheOldGameOrTheNewOneNeverNeither) {
  // Past the menu and onto the store at (48,27); then over and over: points
  // set from the cheat console to the save's number, back into the store and
  // a save to one name. Every save differs from the one before.
  const std::string file = path("hunt.sav");
  constexpr int kSaves = 300;
  std::string keys = testing::kToPlay + "f666\n\n";  // the first store visit buys nothing
  for (int i = 1; i <= kSaves; ++i)
    keys += "~xwwfl pkp tkyb hnawfp\n" + std::to_string(1000 + i) + "\n6S\n" + file + "\n\n";
  testing::Run run = testing::prepareRun(keys);
  const std::vector<std::string> args{
      GRENDARA_BINARY, "--headless", "--keys", (run.dir / "keys.txt").string(), "--clock", "36000"};
  const auto environment =
      testing::childEnvironment({"GRENDARA_CIPHER_KEY=27182", "XDG_CONFIG_HOME=" + path("cfg")});

  // How long the whole run takes, to spread the kills over its first fifth,
  // where saves follow one another as they do all through it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(testing::waitForExit(
                testing::spawnProgram(args, environment, "/dev/null", (run.dir / "err").string())),
            0)
      << slurp(run.dir / "err");
  const auto whole = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(savedNumbers(file).at(5), 1000 + kSaves);

  std::mt19937 random(12345);
  int killedMidway = 0;
  for (int kill = 0; kill < 25; ++kill) {
    SCOPED_TRACE(::testing::Message() << "kill " << kill);
    const auto at = std::chrono::duration_cast<std::chrono::microseconds>(whole) *
                    std::uniform_real_distribution<double>(0.02, 0.2)(random);
    const pid_t game = testing::spawnProgram(args, environment, "/dev/null", "/dev/null");
    ASSERT_NE(game, 0);
    std::this_thread::sleep_for(at);
    ::kill(game, SIGKILL);
    const int status = testing::waitForExit(game);
    killedMidway += status == 128 + SIGKILL;
    // Whatever moment it died at, the file is a whole save of one of the games.
    const std::vector<int> numbers = savedNumbers(file);
    ASSERT_EQ(numbers.size(), 18u);
    EXPECT_GE(numbers[5], 1001);
    EXPECT_LE(numbers[5], 1000 + kSaves);
  }
  // The kills came while the game still ran (a loaded machine may vary its pace).
  EXPECT_GT(killedMidway, 12);
}

TEST_F(SaveCrash, CtrlCOrAHangUpWhileSavingEndsTheGameCleanly) {
  // Saves one after another to one name, as in the test above, with every
  // output asked for; the signal comes to the whole process group at moments
  // spread over the saves.
  const std::string folder = path("saves");
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/hunt.sav";
  std::string keys = testing::kToPlay + "f666\n\n";
  for (int i = 1; i <= 400; ++i)
    keys += "~xwwfl pkp tkyb hnawfp\n" + std::to_string(1000 + i) + "\n6S\n" + file + "\n\n";
  testing::Run run = testing::prepareRun(keys);
  std::vector<std::string> args{GRENDARA_BINARY, "--headless", "--keys",
                                (run.dir / "keys.txt").string()};
  const auto outputs = testing::outputArguments(run);
  args.insert(args.end(), outputs.begin(), outputs.end());
  const auto environment =
      testing::childEnvironment({"GRENDARA_CIPHER_KEY=27182", "XDG_CONFIG_HOME=" + path("cfg")});

  std::mt19937 random(2718);
  for (const int sent : {SIGINT, SIGHUP}) {
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(::testing::Message() << strsignal(sent) << ", round " << round);
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      for (const auto& output : {run.state(), run.shot(), run.trace()})
        std::filesystem::remove(output);
      const std::string errors = (run.dir / "err").string();
      const pid_t game =
          testing::spawnProgram(args, environment, "/dev/null", errors, {}, {}, true);
      ASSERT_NE(game, 0);
      // Once the first save is on disk the game is saving and little else.
      for (int i = 0; i < 3000 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      std::this_thread::sleep_for(
          std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100000)(random)));
      int status = 0;
      ASSERT_EQ(::waitpid(game, &status, WNOHANG), 0) << "the game ended before it was told to";
      ::killpg(game, sent);
      EXPECT_EQ(testing::waitForExit(game), 0) << slurp(errors);
      // It ended as a game ends: every output written.
      EXPECT_NE(slurp(run.state()).find("\"bearPoints\":"), std::string::npos);
      EXPECT_TRUE(std::filesystem::exists(run.shot()));
      EXPECT_FALSE(slurp(run.trace()).empty());
      // Beside the save, the save alone, whole.
      std::set<std::string> left;
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.insert(entry.path().filename().string());
      EXPECT_EQ(left, std::set<std::string>{"hunt.sav"});
      EXPECT_EQ(savedNumbers(file).size(), 18u);
    }
  }
}

}  // namespace
}  // namespace grendara
