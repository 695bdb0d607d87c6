// The cipher key setting (environment, settings file, default) and where the
// game looks for dovadez.
#include "platform/settings/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace grendara {
namespace {

using testing::TempDirTest;

// Checks three separate things: which source supplies the cipher key, which paths the
// environment's values lead to, and where the cipher program is found. The functions under test
// mostly take environment values and paths as arguments, so the tables can try unset, empty and
// relative values without touching the process environment. Tests that need real files build them
// in a temporary folder, while the last test looks from the running test program itself.
TEST(CipherKey, TheDefaultKeyIsOneTheCipherTakes) {
  EXPECT_TRUE(isCipherKey(kDefaultCipherKey));
}

// Only an absolute first value is used. Null, empty and relative ones fall back to the home
// folder, so "relative/cfg" gives /home/hunter/.config/grendara/settings. With no usable home
// either, the result is an empty path rather than one relative to the current folder.
TEST(CipherKey, TheSettingsFileLivesUnderTheConfigHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* path;
  } cases[] = {
      {"/cfg", "/home/hunter", "/cfg/grendara/settings"},
      {nullptr, "/home/hunter", "/home/hunter/.config/grendara/settings"},
      {"", "/home/hunter", "/home/hunter/.config/grendara/settings"},
      {"relative/cfg", "/home/hunter", "/home/hunter/.config/grendara/settings"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(settingsFilePath(c.xdg, c.home).string(), c.path)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(CipherKey, SavesLiveUnderTheDataHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* path;
  } cases[] = {
      {"/data", "/home/hunter", "/data/grendara/saves"},
      {nullptr, "/home/hunter", "/home/hunter/.local/share/grendara/saves"},
      {"", "/home/hunter", "/home/hunter/.local/share/grendara/saves"},
      {"relative/data", "/home/hunter", "/home/hunter/.local/share/grendara/saves"},
      {"relative/data", nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(savesFolderPath(c.xdg, c.home).string(), c.path)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

class CipherKeySourcesTest : public TempDirTest {};

TEST_F(CipherKeySourcesTest, TheEnvironmentComesFirstThenTheFileThenTheDefault) {
  const std::string goodFile = path("good"), badFile = path("bad");
  // The unnamed stream closes at the end of the statement, so the text is on disk before anything
  // reads it.
  std::ofstream(goodFile) << "# the hunt\ncipher-key = 24680\n";
  std::ofstream(badFile) << "cipher-key = 2468\n";
  const std::string none = path("none");
  const std::string fallback(kDefaultCipherKey);
  // Settings that are no file: a link to an endless device, a folder.
  const std::string endless = path("endless");
  // The link's target never reaches an end of file, so a reader that went on until the end would
  // hang here.
  std::filesystem::create_symlink("/dev/zero", endless);
  std::filesystem::create_directories(path("folder"));
  struct Case {
    const char* what;
    const char* environment;
    std::string file;
    std::string key;
    int warnings;
  } cases[] = {
      {"the environment wins", "13579", goodFile, "13579", 0},
      {"a bad environment value falls to the file", "1357", goodFile, "24680", 1},
      {"an empty environment value is unset", "", goodFile, "24680", 0},
      {"unset, the file", nullptr, goodFile, "24680", 0},
      {"a bad file value falls to the default", nullptr, badFile, fallback, 1},
      {"both bad: two warnings", "x", badFile, fallback, 2},
      {"no file", nullptr, none, fallback, 0},
      {"a link to an endless device: passed over, said once", nullptr, endless, fallback, 1},
      {"a folder: passed over, said once", nullptr, path("folder"), fallback, 1},
      {"no settings place at all", nullptr, "", fallback, 0},
  };
  for (const Case& c : cases) {
    std::ostringstream warnings;
    EXPECT_EQ(readSettings(c.environment, c.file, warnings).cipherKey, c.key) << c.what;
    const std::string w = warnings.str();
    // Warnings are counted by their newlines, so each must be exactly one line. With "x" in the
    // environment and 2468 in the file, both are refused and the count is 2; a file that doesn't
    // exist adds none.
    EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), c.warnings) << c.what << ": " << w;
  }
}

class CipherProgramTest : public TempDirTest {
 protected:
  std::string program(const std::string& name, mode_t mode) {
    const std::string file = path(name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    // A newly created file gets no execute permission, so the mode is set separately afterwards.
    std::ofstream(file) << "#!/bin/sh\n";
    ::chmod(file.c_str(), mode);
    return file;
  }
};

TEST_F(CipherProgramTest, DovadezBesideTheGameComesBeforeTheInstallDirectory) {
  const std::string beside = program("game/dovadez", 0755);
  const std::string installed = program("usr/bin/dovadez", 0755);
  // No file game/grendara is ever created: the game's path only tells which folder to search
  // first.
  EXPECT_EQ(findCipherProgram(path("game/grendara"), path("usr/bin")), beside);
  EXPECT_EQ(findCipherProgram(path("elsewhere/grendara"), path("usr/bin")), installed);
  EXPECT_EQ(findCipherProgram("", path("usr/bin")), installed);
  EXPECT_EQ(findCipherProgram(path("elsewhere/grendara"), ""), "");
}

TEST_F(CipherProgramTest, OnlyAnExecutableFileCounts) {
  program("game/dovadez", 0644);
  // Folders normally carry execute permission too, so a check of permission alone would accept
  // this one.
  std::filesystem::create_directories(path("dirs/dovadez"));
  EXPECT_EQ(findCipherProgram(path("game/grendara"), path("dirs")), "");
  const std::string installed = program("bin/dovadez", 0755);
  // The file beside the game that can't be run doesn't end the search; the install directory is
  // still tried.
  EXPECT_EQ(findCipherProgram(path("game/grendara"), path("bin")), installed);
}

TEST(CipherProgram, TheRunningProgramFindsTheDovadezBuiltBesideIt) {
  const std::string found = findSaveCipher(std::string(kDefaultCipherKey)).program;
  ASSERT_FALSE(found.empty());
  // This compares the files themselves, so two spellings of one path pass. The assertion above
  // keeps an empty path from getting here.
  EXPECT_TRUE(std::filesystem::equivalent(found, GRENDARA_DOVADEZ));
}

}  // namespace
}  // namespace grendara
