// The README's screenshots: each key script in assets/screenshots still plays
// to its scene and to the very bytes of its picture in docs/screenshots, so the
// pictures never silently go stale.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/case_name.h"
#include "support/run_game.h"

namespace grendara {
namespace {

using testing::jsonNumber;
using testing::readPicture;
using testing::slurp;

// The time of day scripts/screenshots plays every script at.
constexpr const char* kClock = "36000";

struct Field {
  const char* name;
  double value;
};

struct Screenshot {
  const char* what;
  const char* name;  // assets/screenshots/NAME.keys, docs/screenshots/NAME.png
  // What the run ends with, so that a script that no longer reaches its scene
  // is told apart from a scene drawn differently.
  std::vector<Field> scene;
};

void PrintTo(const Screenshot& s, std::ostream* os) {
  *os << s.what;
}

class ReadmeScreenshot : public ::testing::TestWithParam<Screenshot> {};

TEST_P(ReadmeScreenshot, ReplaysToItsCommittedPicture) {
  const Screenshot& shot = GetParam();
  const std::filesystem::path source = GRENDARA_SOURCE_DIR;
  const auto script = source / "assets/screenshots" / (std::string(shot.name) + ".keys");
  const auto committed = source / "docs/screenshots" / (std::string(shot.name) + ".png");
  ASSERT_TRUE(std::filesystem::is_regular_file(script)) << script;
  ASSERT_TRUE(std::filesystem::is_regular_file(committed)) << committed;

  // The very command scripts/screenshots runs, with the state dump beside it.
  auto run = testing::prepareRun("");
  const std::string errFile = (run.dir / "stderr.txt").string();
  run.status = testing::waitForExit(testing::spawnProgram(
      {GRENDARA_BINARY, "--headless", "--clock", kClock, "--keys", script.string(), "--screenshot",
       run.shot().string(), "--dump-state", run.state().string()},
      testing::childEnvironment({}), "/dev/null", errFile));
  run.errors = slurp(errFile);
  testing::keepRun(run);
  ASSERT_EQ(run.status, 0) << run.errors;

  const std::string state = slurp(run.state());
  for (const Field& f : shot.scene)
    EXPECT_EQ(jsonNumber(state, f.name), f.value)
        << f.name << ": " << script << " no longer plays to its scene; change its keys until it "
        << "does, then run scripts/screenshots";

  const std::string picture = slurp(run.shot()), expected = slurp(committed);
  if (picture != expected) {
    const bool samePixels = readPicture(run.shot()).rgb == readPicture(committed).rgb;
    ADD_FAILURE() << script << " no longer plays to " << committed
                  << (samePixels ? " (the same pixels, other bytes: the PNG encoder changed)"
                                 : " (the picture differs)")
                  << "; after a deliberate change of the game's picture, run scripts/screenshots "
                     "and look at the new pictures";
  }
  std::error_code ec;
  std::filesystem::remove_all(run.dir, ec);
}

INSTANTIATE_TEST_SUITE_P(
    Screenshots, ReadmeScreenshot,
    ::testing::Values(
        // Nothing typed yet: the run ends at the title's prompt.
        Screenshot{"the title screen", "title", {}},
        // Two cells north of home, in the east forest, a kind-1 bear stands in view.
        Screenshot{"a bear in the forest",
                   "forest-bear",
                   {{"mapX", 45}, {"mapY", 25}, {"inSpace", 0}, {"bearKind", 1}, {"health", 100}}},
        // The store's cell east of home, its menu waiting for a choice.
        Screenshot{"the gun store", "gun-store", {{"mapX", 48}, {"mapY", 27}, {"inSpace", 0}}},
        // Through Mission Control with the Super Key, one cell on, the mutant space bear.
        Screenshot{"the mutant space bear",
                   "space-bear",
                   {{"inSpace", 1}, {"hasSuperKey", 1}, {"bearKind", 7}, {"health", 100}}}),
    testing::ByWhat{});

}  // namespace
}  // namespace grendara
