// Running a helper program (cmake, man, groff, the game's own programs) from a
// test and keeping what it prints.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_game.h"

namespace grendara::testing {

struct Output {
  int status = -1;
  std::string out, err;
};

// Runs `args` (a full path first) with `environment` entries in place of the
// test's own, in `workingDirectory` when given; its outputs pass through files in `scratch`.
inline Output runProgram(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                         const std::vector<std::string>& environment = {},
                         const std::string& workingDirectory = {}) {
  static int counter = 0;
  const std::string stem = (scratch / ("output-" + std::to_string(++counter))).string();
  Output o;
  o.status = waitForExit(spawnProgram(args, childEnvironment(environment), stem + ".out",
                                      stem + ".err", workingDirectory));
  o.out = slurp(stem + ".out");
  o.err = slurp(stem + ".err");
  return o;
}

// The program `name` from PATH, as a shell would find it; empty when it is not there.
inline std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const auto candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
  }
  return {};
}

}  // namespace grendara::testing
