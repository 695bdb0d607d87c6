// The Debian package scripts/package built, for the tests that unpack it: named
// by GRENDARA_DEB (./test sets it after building the package), else none.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_output.h"

namespace grendara::testing {

// The package's path; empty when no package was built for this run.
inline std::string debPackage() {
  const char* deb = std::getenv("GRENDARA_DEB");
  return deb ? deb : "";
}

// Unpacks the package's files under `into`, as dpkg would put them under /.
inline Output unpackDeb(const std::string& deb, const std::filesystem::path& into,
                        const std::filesystem::path& scratch) {
  const std::string dpkgDeb = onPath("dpkg-deb");
  if (dpkgDeb.empty()) return Output{-1, "", "dpkg-deb is missing"};
  return runProgram({dpkgDeb, "-x", deb, into.string()}, scratch);
}

}  // namespace grendara::testing
