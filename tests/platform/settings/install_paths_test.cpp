// Finding the installed game's music from where its executable lies: beside
// bin/ when the folder is there, else where the tracks were built.
#include "platform/settings/install_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace grendara {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBuiltIn = "/src/grendara/assets/music";
constexpr const char* kInstalled = "../share/grendara/music";

using InstallPathsTest = testing::TempDirTest;

TEST_F(InstallPathsTest, AnInstalledGameFindsTheFolderBesideItsBin) {
  fs::create_directories(dir_ / "prefix/bin");
  fs::create_directories(dir_ / "prefix/share/grendara/music");
  const fs::path game = dir_ / "prefix/bin/grendara";
  EXPECT_EQ(findMusicDirectory(game, kInstalled, kBuiltIn),
            fs::canonical(dir_ / "prefix/share/grendara/music").string());
}

TEST_F(InstallPathsTest, WithoutThatFolderTheGamePlaysTheTracksWhereTheyWereBuilt) {
  fs::create_directories(dir_ / "build");
  fs::create_directories(dir_ / "file/bin");
  fs::create_directories(dir_ / "file/share/grendara");
  std::ofstream(dir_ / "file/share/grendara/music") << "not a folder";
  struct Case {
    fs::path executable;
    fs::path installed;
    const char* what;
  };
  const Case cases[] = {
      {dir_ / "build/grendara", kInstalled, "a build tree: no share/ beside it"},
      {dir_ / "file/bin/grendara", kInstalled, "a file where the folder would be"},
      {{}, kInstalled, "the system did not say where the program is"},
      {"bin/grendara", kInstalled, "a relative path to the program"},
      {dir_ / "build/grendara", {}, "no installed folder named"},
      {dir_ / "build/grendara", dir_ / "build", "an absolute installed folder"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(findMusicDirectory(c.executable, c.installed, kBuiltIn), kBuiltIn) << c.what;
}

TEST(RunningProgram, IsThisVeryExecutable) {
  const fs::path self = runningProgram();
  EXPECT_TRUE(self.is_absolute()) << self;
  EXPECT_EQ(self.filename(), "grendara_tests");
}

}  // namespace
}  // namespace grendara
