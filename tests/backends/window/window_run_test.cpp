// The game in a real window (under the test run's X server): driven by the
// same key script, it plays exactly the game the headless run plays.
#include <gtest/gtest.h>

#ifdef GRENDARA_HAVE_WINDOW

#include <cstdlib>

#include "support/run_game.h"

namespace grendara {
namespace {

using testing::runGame;
using testing::slurp;

TEST(WindowRun, AScriptedWindowRunMatchesTheHeadlessRunTurnForTurn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display to open a window on";
  // Three idle turns, a step east, then quit; the script ends the run either way.
  const std::string keys = testing::kToPlay + "\\i\\i6\\ixy\n\n";
  const auto headless = runGame(keys);
  ASSERT_EQ(headless.status, 0) << headless.errors;
  const auto window =
      runGame(keys,
              {"--keys", (headless.dir / "keys.txt").string(), "--clock", "36000", "--dump-state",
               (headless.dir / "w.json").string(), "--screenshot",
               (headless.dir / "w.png").string(), "--trace", (headless.dir / "w.trace").string()},
              false, nullptr,
              // The desktop's libraries keep some memory to the end; the
              // game's own leaks are watched in the headless runs.
              {"ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(window.status, 0) << window.errors;
  EXPECT_EQ(slurp(headless.trace()), slurp(headless.dir / "w.trace"));
  EXPECT_EQ(slurp(headless.state()), slurp(headless.dir / "w.json"));
  EXPECT_EQ(slurp(headless.shot()), slurp(headless.dir / "w.png"));
}

}  // namespace
}  // namespace grendara

#endif  // GRENDARA_HAVE_WINDOW
