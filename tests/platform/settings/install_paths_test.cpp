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

// Checks how findMusicDirectory picks the music folder from the program's path, the installed
// folder's name, the built-in folder and the build tree. The tests lay out folders under a
// temporary directory, then look at the path given back and whether it was found. A relative
// installed folder is taken from the folder the program lies in, and the built-in one serves only
// a program in the build tree. The last test covers runningProgram, which names the running
// program's own file.
constexpr const char* kBuiltIn = "/src/grendara/assets/music";
constexpr const char* kInstalled = "../share/grendara/music";

using InstallPathsTest = testing::TempDirTest;

TEST_F(InstallPathsTest, AnInstalledGameFindsTheFolderBesideItsBin) {
  fs::create_directories(dir_ / "prefix/bin");
  fs::create_directories(dir_ / "prefix/share/grendara/music");
  fs::create_directories(dir_ / "build");
  const fs::path game = dir_ / "prefix/bin/grendara";
  const MusicDirectory music = findMusicDirectory(game, kInstalled, kBuiltIn, dir_ / "build");
  // The result has its ".." resolved away. Using canonical on the expected side also resolves
  // links in the temporary directory's own path.
  EXPECT_EQ(music.path, fs::canonical(dir_ / "prefix/share/grendara/music").string());
  EXPECT_TRUE(music.found);
}

TEST_F(InstallPathsTest, InItsBuildTreeTheGamePlaysTheTracksWhereTheyWereBuilt) {
  fs::create_directories(dir_ / "build");
  fs::create_directories(dir_ / "assets/music");
  const std::string builtIn = (dir_ / "assets/music").string();
  // Named through "..", the build tree is still the folder the program lies in.
  const MusicDirectory music =
      findMusicDirectory(dir_ / "build/grendara", kInstalled, builtIn, dir_ / "assets/../build");
  EXPECT_EQ(music.path, builtIn);
  EXPECT_TRUE(music.found);
  // This relies on kBuiltIn not existing on the machine that runs the tests.
  EXPECT_FALSE(
      findMusicDirectory(dir_ / "build/grendara", kInstalled, kBuiltIn, dir_ / "build").found)
      << "a build tree whose tracks are gone";
}

TEST_F(InstallPathsTest, OutsideItsBuildTreeTheGameNeverPlaysTheBuildTreesTracks) {
  fs::create_directories(dir_ / "build");
  fs::create_directories(dir_ / "bare/bin");
  fs::create_directories(dir_ / "file/bin");
  fs::create_directories(dir_ / "file/share/grendara");
  std::ofstream(dir_ / "file/share/grendara/music") << "not a folder";
  struct Case {
    fs::path executable;
    fs::path installed;
    std::string lookedIn;
    const char* what;
  };
  const Case cases[] = {
      {dir_ / "bare/bin/grendara", kInstalled, (dir_ / "bare/share/grendara/music").string(),
       "an install whose tracks are missing"},
      {dir_ / "file/bin/grendara", kInstalled, (dir_ / "file/share/grendara/music").string(),
       "a file where the folder would be"},
      {{}, kInstalled, kInstalled, "the system did not say where the program is"},
      {"bin/grendara", kInstalled, kInstalled, "a relative path to the program"},
      {dir_ / "bare/bin/grendara", {}, "", "no installed folder named"},
      {dir_ / "bare/bin/grendara", dir_ / "build", (dir_ / "build").string(),
       "an absolute installed folder"},
  };
  // A failed search still names where it looked: the resolved folder for an absolute program path,
  // the installed name as given for an empty or relative one, and nothing when no folder was
  // named. The last case names a folder that exists and is still not taken.
  for (const Case& c : cases) {
    const MusicDirectory music =
        findMusicDirectory(c.executable, c.installed, kBuiltIn, dir_ / "build");
    EXPECT_EQ(music.path, c.lookedIn) << c.what;
    EXPECT_FALSE(music.found) << c.what;
  }
}

TEST(RunningProgram, IsThisVeryExecutable) {
  const fs::path self = runningProgram();
  EXPECT_TRUE(self.is_absolute()) << self;
  EXPECT_EQ(self.filename(), "grendara_tests");
}

}  // namespace
}  // namespace grendara
