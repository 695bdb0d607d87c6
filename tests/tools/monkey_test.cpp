// The monkey player, which writes the soak's key scripts: one seed gives one
// script, every script is one the game can read, and a few of them play
// headless to their end, by way of the gun store, for about the turns they
// were written for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>

#include "platform/input/key_script.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

using testing::slurp;

class MonkeyTest : public testing::TempDirTest {
 protected:
  // The monkey's script for a seed, its games saved in the test's folder.
  std::string monkey(int seed, int turns) {
    std::filesystem::create_directories(saves());
    const std::string out = path("keys.txt"), err = path("monkey.err");
    const int status = testing::waitForExit(
        testing::spawnProgram({GRENDARA_MONKEY, "--seed", std::to_string(seed), "--turns",
                               std::to_string(turns), "--save-dir", saves()},
                              testing::childEnvironment({}), out, err));
    EXPECT_EQ(status, 0) << slurp(err);
    return slurp(out);
  }
  std::string saves() const { return path("saves"); }
};

TEST_F(MonkeyTest, OneSeedWritesOneScriptThatBeginsPastTheTitleAndMenu) {
  const std::string first = monkey(7, 3000);
  EXPECT_EQ(first.substr(0, 3), "\n1\n");
  EXPECT_EQ(monkey(7, 3000), first);
  EXPECT_NE(monkey(8, 3000), first);
}

TEST_F(MonkeyTest, EveryScriptIsOneTheGameCanRead) {
  for (int seed = 1; seed <= 30; ++seed) {
    const auto parsed = parseKeyScript(monkey(seed, 5000));
    const auto* error = std::get_if<KeyScriptError>(&parsed);
    EXPECT_EQ(error, nullptr) << "seed " << seed << ": " << error->describe();
  }
}

// Whether some turn of the trace shows a choice typed at the store.
bool choseAtTheStore(const std::string& trace) {
  const std::string field = "\"storeChoice\":\"";
  for (auto at = trace.find(field); at != std::string::npos; at = trace.find(field, at + 1))
    if (trace[at + field.size()] != '"') return true;
  return false;
}

class MonkeyGame : public MonkeyTest, public ::testing::WithParamInterface<int> {};

TEST_P(MonkeyGame, PlaysToTheEndOfItsScriptThroughTheGunStore) {
  const int turns = 2000;
  const testing::Run run = testing::runGame(monkey(GetParam(), turns));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("runtime error"), std::string::npos) << run.errors;
  const std::string trace = slurp(run.trace());
  // A death, a quit or the range taking keys for its round costs some turns;
  // a script that the game leaves half unplayed is no soak.
  EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), turns / 2);
  // Every script's first walk leads into the store, where something is chosen.
  EXPECT_TRUE(choseAtTheStore(trace));
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyGame, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace grendara
