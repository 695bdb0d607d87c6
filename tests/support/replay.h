// Replaying a recording headless, and holding two runs' leavings side by
// side: a replay is right only when it left the very same files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace grendara::testing {

// Runs `args` (the game's own path first); the run's folder holds what it leaves.
inline Run runProgram(const Run& prepared, std::vector<std::string> args,
                      const std::vector<std::string>& environment = {},
                      const char* display = nullptr) {
  Run run = prepared;
  const std::string errFile = (run.dir / "stderr.txt").string();
  run.status = waitForExit(
      spawnProgram(std::move(args), childEnvironment(environment, display), "/dev/null", errFile));
  run.errors = slurp(errFile);
  return run;
}

// `recording` played headless with nothing else said: its own clock, speed
// and flash setting. Leaves a state dump, a screenshot and a trace.
inline Run replay(const std::filesystem::path& recording,
                  const std::vector<std::string>& extra = {}) {
  const Run prepared = prepareRun("");
  std::vector<std::string> args{GRENDARA_BINARY, "--headless", "--keys", recording.string()};
  for (const auto& [option, file] : {std::pair{"--dump-state", prepared.state()},
                                     {"--screenshot", prepared.shot()},
                                     {"--trace", prepared.trace()}})
    args.insert(args.end(), {option, file.string()});
  args.insert(args.end(), extra.begin(), extra.end());
  return runProgram(prepared, args);
}

// Both runs left the same state dump, picture and trace (and each left them).
inline void expectSameGame(const Run& expected, const Run& replayed) {
  ASSERT_FALSE(slurp(expected.state()).empty()) << expected.errors;
  EXPECT_EQ(slurp(expected.state()), slurp(replayed.state()));
  EXPECT_EQ(slurp(expected.trace()), slurp(replayed.trace()));
  EXPECT_EQ(slurp(expected.shot()), slurp(replayed.shot()));
}

}  // namespace grendara::testing
