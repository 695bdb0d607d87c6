// A save is never lost to a crash: the game killed at random moments while it
// saves one game after another to one name leaves a file that always loads,
// as one of the games it was saving.
#include <gtest/gtest.h>
#include <signal.h>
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

}  // namespace
}  // namespace grendara
