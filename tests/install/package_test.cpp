// The Debian package as the README describes it: every file the package
// holds is one the README's table of the install names, each of the table's
// files is in the package, and the package depends on what the game reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/deb_package.h"
#include "support/run_output.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

namespace fs = std::filesystem;
using testing::slurp;

// The package's paths in the README's table of the install (its column "In
// the package"), as they are written: `*` any name, `NxN` a square size.
std::vector<std::string> readmePackageLayout(const std::string& readme) {
  const auto section = readme.find("\n## Installing\n");
  const auto header = readme.find("| File | In the package |", section);
  std::vector<std::string> paths;
  if (section == std::string::npos || header == std::string::npos) return paths;
  std::istringstream rows(readme.substr(header));
  std::string row;
  std::getline(rows, row);  // the header
  std::getline(rows, row);  // its rule
  while (std::getline(rows, row) && row.starts_with("|")) {
    const auto first = row.find('|', 1);
    const auto second = row.find('|', first + 1);
    const std::string cell = row.substr(first + 1, second - first - 1);
    static const std::regex quoted("`([^`]+)`");
    for (std::sregex_iterator m(cell.begin(), cell.end(), quoted), end; m != end; ++m)
      paths.push_back((*m)[1]);
  }
  return paths;
}

// A README path as a pattern of whole paths.
std::regex pathPattern(const std::string& path) {
  std::string pattern;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path.compare(i, 3, "NxN") == 0) {
      pattern += "([0-9]+)x\\1";
      i += 2;
    } else if (path[i] == '*') {
      pattern += "[^/]*";
    } else {
      if (std::string("\\^$.|?+()[]{}").find(path[i]) != std::string::npos) pattern += '\\';
      pattern += path[i];
    }
  }
  return std::regex(pattern);
}

TEST(PathPatternTest, MatchesTheReadmesWildcardsAndNothingElse) {
  const auto icon = pathPattern("/usr/share/icons/hicolor/NxN/apps/grendara.png");
  EXPECT_TRUE(std::regex_match("/usr/share/icons/hicolor/64x64/apps/grendara.png", icon));
  EXPECT_FALSE(std::regex_match("/usr/share/icons/hicolor/64x32/apps/grendara.png", icon));
  EXPECT_FALSE(std::regex_match("/usr/share/icons/hicolor/64x64/apps/grendaraXpng", icon));
  const auto tracks = pathPattern("/usr/share/games/grendara/music/*.mid");
  EXPECT_TRUE(std::regex_match("/usr/share/games/grendara/music/wish.mid", tracks));
  EXPECT_FALSE(std::regex_match("/usr/share/games/grendara/music/x/wish.mid", tracks));
}

class DebPackageTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    deb_ = testing::debPackage();
    if (deb_.empty()) GTEST_SKIP() << "no package built: GRENDARA_DEB names none";
  }
  std::string deb_;
};

TEST_F(DebPackageTest, HoldsTheFilesTheReadmeLaysOutAndNoOthers) {
  const auto layout = readmePackageLayout(slurp(fs::path(GRENDARA_SOURCE_DIR) / "README.md"));
  ASSERT_GE(layout.size(), 8u) << "the README's table of the install is not found";
  const auto o = testing::unpackDeb(deb_, path("root"), dir_);
  ASSERT_EQ(o.status, 0) << o.err;

  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(path("root"))) {
    if (entry.is_directory() && !entry.is_symlink()) continue;
    files.insert("/" + fs::relative(entry.path(), path("root")).string());
  }
  std::set<std::string> named;
  for (const auto& readmePath : layout) {
    const auto pattern = pathPattern(readmePath);
    bool found = false;
    for (const auto& file : files) {
      if (std::regex_match(file, pattern)) {
        named.insert(file);
        found = true;
      }
    }
    EXPECT_TRUE(found) << readmePath << " is in the README's table but not in the package";
  }
  for (const auto& file : files)
    EXPECT_TRUE(named.contains(file)) << file << " is in the package but not in the README's table";

  // The programs are programs, and the game's one icon is there at every size.
  for (const char* program : {"/usr/games/grendara", "/usr/games/dovadez"})
    EXPECT_EQ(::access((path("root") + program).c_str(), X_OK), 0) << program;
  for (const char* size : {"32x32", "64x64", "256x256"})
    EXPECT_TRUE(
        files.contains(std::string("/usr/share/icons/hicolor/") + size + "/apps/grendara.png"))
        << size;
}

TEST_F(DebPackageTest, DependsOnTheFontsAndASoundfont) {
  const std::string dpkgDeb = testing::onPath("dpkg-deb");
  ASSERT_FALSE(dpkgDeb.empty());
  const auto o = testing::runProgram({dpkgDeb, "--field", deb_, "Depends"}, dir_);
  ASSERT_EQ(o.status, 0) << o.err;
  // The game draws its text with the console fonts of console-setup-linux and
  // plays its music with a General-MIDI soundfont.
  EXPECT_NE(o.out.find("console-setup-linux"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("timgm6mb-soundfont | fluid-soundfont-gm"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("libsdl2"), std::string::npos) << "no shared libraries: " << o.out;
}

}  // namespace
}  // namespace grendara
