// Saved games: the file's line of eighteen numbers, scrambled on disk by the
// real dovadez, loaded back one column west of the store, and every failure
// leaving the game as it was.
#include "facilities/save_game.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "facilities/facilities.h"
#include "game/state_json.h"
#include "platform/settings/settings.h"
#include "support/run_game.h"
#include "support/screen_text.h"
#include "support/temp_dir.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::jsonNumber;
using testing::runGame;
using testing::slurp;
using testing::testFonts;
using testing::textAt;

// The save file's fields in their order.
constexpr Int16 GameState::*kFileOrder[18] = {
    &GameState::hasBearIndicator,
    &GameState::sightType,
    &GameState::hasAutoLoader,
    &GameState::gunPower,
    &GameState::hitOddsBase,
    &GameState::bearPoints,
    &GameState::armor,
    &GameState::health,
    &GameState::fireDelay,
    &GameState::medikits,
    &GameState::attackOdds,
    &GameState::clipSize,
    &GameState::mapX,
    &GameState::mapY,
    &GameState::hasSuperKey,
    &GameState::hasPlasma,
    &GameState::hasFlamethrower,
    &GameState::bombStock,
};

// The dovadez built with the game, with the key a run gets when nothing sets one.
const SaveCipher kRealCipher{GRENDARA_DOVADEZ, std::string(kDefaultCipherKey)};

// A save line as the game writes it: each number in the number form, the
// first seventeen padded to their 14-column print zones.
std::string saveLine(const std::vector<std::string>& numbers) {
  std::string line;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    std::string item = numbers[i];
    if (i + 1 < numbers.size()) item.resize(14, ' ');
    line += item;
  }
  return line + "\r\n";
}

// Everything a load may not touch: the prompt texts and the track are left out.
std::string gameValues(GameState g) {
  g.storeChoice.clear();
  g.loadAnswer.clear();
  g.saveFile.clear();
  g.pauseLine.clear();
  g.trackFile.clear();
  g.trackLength = 0;
  return stateToJson(g);
}

class SaveGameTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    t.game.cipher = kRealCipher;
    startNewGame(t.game);
  }

  // The store always ends the step with the next turn.
  void storeVisit(const std::string& keys) {
    s.mapX = 48;
    s.mapY = 27;
    t.keys(keys);
    EXPECT_EQ(visitGunStore(t.game), AfterVisit::turnCycle);
  }

  std::string text(int row, int column, std::size_t length) const {
    return textAt(t.platform.screen(), testFonts(), row, column, static_cast<int>(length));
  }

  // Scrambles (or unscrambles) `file` in place with the real dovadez.
  static void runDovadez(const std::string& key, const std::string& file) {
    const int status = testing::waitForExit(testing::spawnProgram(
        {GRENDARA_DOVADEZ, key, file}, testing::childEnvironment({}), "/dev/null", "/dev/null"));
    EXPECT_EQ(status, 0) << "dovadez " << key << " " << file;
  }

  // The plain text of a scrambled file, read from a copy so the file stays as it is.
  std::string unscrambled(const std::string& file, const std::string& key = kRealCipher.key) {
    const std::string copy = path(".copy");
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    // dovadez rewrites no read-only file, and the copy took the save's mode.
    std::filesystem::permissions(
        copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    runDovadez(key, copy);
    std::string plain = slurp(copy);
    std::filesystem::remove(copy);
    return plain;
  }

  std::string scrambledFile(const std::string& name, const std::string& plain,
                            const std::string& key = kRealCipher.key) {
    const std::string file = path(name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << plain;
    runDovadez(key, file);
    return file;
  }

  // The music was stopped, and a track started again at the end.
  void expectMusicRestarted(const char* what) {
    const auto& calls = t.backend.music.calls;
    ASSERT_GE(calls.size(), 3u) << what;
    const std::size_t n = calls.size();
    EXPECT_EQ(calls[n - 3], "stop") << what;
    EXPECT_EQ(calls[n - 1], "start") << what;
    const std::string& load = calls[n - 2];
    EXPECT_TRUE(load == "load " + s.trackFile || load == "load " + s.trackFile + ".MID")
        << what << ": " << load;
  }

  // A run's keys: points from the cheat console, then three cells east onto
  // the store at (48,27) and a save there to `file`.
  static std::string savingKeys(const std::string& file) {
    return testing::kToPlay + "~xwwfl pkp tkyb hnawfp\n1234\n" + "f666S\n" + file + "\n\n";
  }

  // A scripted run's key setting: `variable` as the environment's key and the
  // test's own folder as the config home, so the tester's settings stay out.
  std::vector<std::string> keyEnvironment(const std::string& variable) const {
    return {std::string(kCipherKeyVariable) + "=" + variable, "XDG_CONFIG_HOME=" + path("config")};
  }

  testing::TestGame t;
  GameState& s = t.s;
};

TEST_F(SaveGameTest, AGameSavedAtTheStoreLoadsBackOneColumnWestOfIt) {
  const int saved[18] = {1, 2, 1, 17, 9, -1234, 130, 130, -2, 23, 6, 50, 48, 27, 1, 1, 0, 32767};
  for (int i = 0; i < 18; ++i) s.*kFileOrder[i] = saved[i];
  s.health = 1;  // the store heals to the armor before anything is saved
  const std::string file = path("hunt.sav");
  storeVisit("S\n" + file + "\n\n");
  expectMusicRestarted("saving");
  EXPECT_EQ(s.saveFile, file);
  EXPECT_EQ(s.mapX, 47);

  const std::string plain =
      saveLine({" 1 ", " 2 ", " 1 ", " 17 ", " 9 ", "-1234 ", " 130 ", " 130 ", "-2 ", " 23 ",
                " 6 ", " 50 ", " 48 ", " 27 ", " 1 ", " 1 ", " 0 ", " 32767 "});
  const std::string onDisk = slurp(file);
  EXPECT_NE(onDisk, plain);
  EXPECT_EQ(onDisk.size(), plain.size());
  EXPECT_EQ(unscrambled(file), plain);

  startNewGame(t.game);
  storeVisit("L\nY\n" + file + "\n\n");
  expectMusicRestarted("loading");
  for (int i = 0; i < 18; ++i) {
    const int want = kFileOrder[i] == &GameState::mapX ? 47 : saved[i];
    EXPECT_EQ(s.*kFileOrder[i], want) << "field " << i + 1;
  }
  // The refill on entering came before the load: the new game's clip of 7.
  EXPECT_EQ(s.ammo, 7);
  EXPECT_EQ(slurp(file), onDisk);  // scrambled again, as it was
}

TEST_F(SaveGameTest, TheScreensNameTheFileSavedAndLoaded) {
  const std::string file = path("g.sav");
  t.keys(file + "\n\n");
  saveGame(t.game);
  EXPECT_EQ(text(1, 1, 43), "What file to save to? Note: Will overwrite!");
  EXPECT_EQ(text(2, 1, 2 + file.size()), "? " + file);
  EXPECT_EQ(text(3, 1, 15 + file.size()), "Game Saved in " + file + "!");

  t.keys("y\n" + file + "\n\n");
  loadGame(t.game);
  EXPECT_EQ(text(1, 1, 14 + file.size()), "Game loaded: " + file + "!");
}

TEST_F(SaveGameTest, SavingTwiceToOneNameKeepsOnlyTheSecondGame) {
  const std::string file = path("twice.sav");
  s.bearPoints = 111;
  s.bombStock = 30000;  // a longer line than the second game's
  t.keys(file + "\n\n");
  saveGame(t.game);
  s.bearPoints = 222;
  s.bombStock = 5;
  t.keys(file + "\n\n");
  saveGame(t.game);
  const std::string plain =
      saveLine({" 0 ", " 0 ", " 0 ", " 4 ", " 8 ", " 222 ", " 100 ", " 100 ", " 5 ", " 10 ", " 8 ",
                " 7 ", " 45 ", " 27 ", " 0 ", " 0 ", " 0 ", " 5 "});
  EXPECT_EQ(unscrambled(file), plain);

  s.bearPoints = 0;
  s.bombStock = 0;
  t.keys("y\n" + file + "\n\n");
  loadGame(t.game);
  EXPECT_EQ(s.bearPoints, 222);
  EXPECT_EQ(s.bombStock, 5);
}

TEST_F(SaveGameTest, ALoadNotAnsweredYChangesNothingButTheMusicRestarts) {
  for (const char* answer : {"yes", "n", "N", "", " y", "yy"}) {
    startNewGame(t.game);
    s.mapX = 48;
    GameState expected = s;
    expected.mapX = 47;
    storeVisit(std::string("L\n") + answer + "\n");
    EXPECT_EQ(gameValues(s), gameValues(expected)) << '"' << answer << '"';
    EXPECT_EQ(s.loadAnswer, answer);
    expectMusicRestarted(answer);
  }
}

// Every file in the test's folder with its bytes: what a load may never change.
std::map<std::string, std::string> folderContents(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files[entry.path().string()] = slurp(entry.path());
  return files;
}

TEST_F(SaveGameTest, AFailedLoadSaysWhyAndLeavesTheGameAndEveryFileAsTheyWere) {
  const std::string good = path("good.sav");
  t.keys(good + "\n\n");
  saveGame(t.game);
  std::vector<std::string> eighteen(18, " 3 ");
  std::vector<std::string> tooLarge = eighteen;
  tooLarge[5] = " 40000 ";
  std::vector<std::string> aWord = eighteen;
  aWord[9] = "x ";
  std::filesystem::create_directories(path("folder.sav"));
  ASSERT_EQ(::mkfifo(path("pipe.sav").c_str(), 0600), 0);
  std::ofstream(path("huge.sav"), std::ios::binary) << std::string(100000, '7');
  std::ofstream(path("plain.sav"), std::ios::binary) << saveLine(eighteen);
  struct Case {
    const char* what;
    std::string file;
    SaveCipher cipher;
    const char* why;
  } cases[] = {
      {"a missing file", path("nowhere.sav"), kRealCipher, "there is no such file"},
      {"a file of five numbers", scrambledFile("five.sav", " 1  2  3  4  5 \r\n"), kRealCipher,
       "it is too short for a saved game"},
      {"a number past 16 bits", scrambledFile("large.sav", saveLine(tooLarge)), kRealCipher,
       "it holds a number out of range"},
      {"a word among the numbers", scrambledFile("word.sav", saveLine(aWord)), kRealCipher,
       "the key is wrong or the file is damaged"},
      {"another key's file", scrambledFile("key.sav", saveLine(eighteen), "00000"),
       SaveCipher{kRealCipher.program, "99999"}, "the key is wrong or the file is damaged"},
      {"a file never scrambled", path("plain.sav"), kRealCipher,
       "the key is wrong or the file is damaged"},
      {"a folder", path("folder.sav"), kRealCipher, "that name is a folder"},
      {"a named pipe: refused at once, never waited on", path("pipe.sav"), kRealCipher,
       "that name is a pipe, not a file"},
      {"an endless device", "/dev/zero", kRealCipher, "that name is a device, not a file"},
      {"a file far larger than any save", path("huge.sav"), kRealCipher,
       "that file is far too large for a saved game"},
      {"no cipher found", good, SaveCipher{"", kRealCipher.key},
       "the dovadez cipher utility is missing"},
      {"a cipher that cannot start", good, SaveCipher{path("no-dovadez"), kRealCipher.key},
       "the dovadez cipher utility failed"},
      {"a cipher that fails", good, SaveCipher{"false", kRealCipher.key},
       "the dovadez cipher utility failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startNewGame(t.game);
    s.bearPoints = 77;
    s.ammo = 2;
    const std::string before = gameValues(s);
    const auto files = folderContents(dir_);
    t.keys("y\n" + c.file + "\n\n");
    t.game.cipher = c.cipher;
    loadGame(t.game);
    EXPECT_EQ(gameValues(s), before);
    const std::string message = std::string("Could not load that game: ") + c.why + ".";
    EXPECT_EQ(text(4, 1, message.size()), message);
    EXPECT_EQ(folderContents(dir_), files);
    expectMusicRestarted(c.what);
  }
}

TEST_F(SaveGameTest, ALoadWritesNeitherTheFileNorItsFolder) {
  // A save with a second name (a hard link) in a folder that cannot be written:
  // the load reads it as it is, and the link and the folder stay as they were.
  std::filesystem::create_directories(path("kept"));
  const std::string file = path("kept/hunt.sav");
  s.bearPoints = 4321;
  t.keys(file + "\n\n");
  saveGame(t.game);
  std::filesystem::create_hard_link(file, path("kept/other-name.sav"));
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ::chmod(path("kept").c_str(), 0555);
  s.bearPoints = 0;
  t.keys("y\n" + file + "\n\n");
  loadGame(t.game);
  ::chmod(path("kept").c_str(), 0755);
  EXPECT_EQ(s.bearPoints, 4321);
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("kept")), {}), 2);
}

// A program that stands for dovadez and fails after writing over the file it is given.
std::string failingCipher(const std::string& where) {
  std::ofstream(where) << "#!/bin/sh\necho 'dovadez: the disk said no' >&2\n"
                       << "printf garbage > \"$2\"\nexit 1\n";
  ::chmod(where.c_str(), 0755);
  return where;
}

TEST_F(SaveGameTest, AFailedSaveSaysWhyAndLeavesTheOldSaveByteForByte) {
  std::filesystem::create_directories(path("folder.sav"));
  ASSERT_EQ(::mkfifo(path("pipe.sav").c_str(), 0600), 0);
  const std::string badCipher = failingCipher(path("bad-dovadez"));
  struct Case {
    const char* what;
    std::string file;
    SaveCipher cipher;
    const char* why;
  } cases[] = {
      {"a folder that does not exist", path("no/such/folder.sav"), kRealCipher,
       "there is no such folder"},
      {"no cipher found", path("a.sav"), SaveCipher{"", kRealCipher.key},
       "the dovadez cipher utility is missing"},
      {"a cipher that fails", path("b.sav"), SaveCipher{"false", kRealCipher.key},
       "the dovadez cipher utility failed"},
      {"a cipher that fails after writing, over an old save", path("old.sav"),
       SaveCipher{badCipher, kRealCipher.key},
       "the dovadez cipher utility failed (dovadez: the disk said no)"},
      {"a cipher that changes nothing", path("c.sav"), SaveCipher{"true", kRealCipher.key},
       "the dovadez cipher utility failed"},
      {"a folder", path("folder.sav"), kRealCipher, "that name is a folder"},
      {"a named pipe", path("pipe.sav"), kRealCipher, "that name is a pipe, not a file"},
      {"an endless device", "/dev/zero", kRealCipher, "that name is a device, not a file"},
      {"a full device", "/dev/full", kRealCipher, "that name is a device, not a file"},
  };
  // The old save, to be kept whole whatever happens to the new one.
  t.keys(path("old.sav") + "\n\n");
  saveGame(t.game);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startNewGame(t.game);
    s.bearPoints = 999;
    const std::string before = gameValues(s);
    const auto files = folderContents(dir_);
    t.keys(c.file + "\n\n");
    t.game.cipher = c.cipher;
    saveGame(t.game);
    const std::string message = std::string("Game not saved: ") + c.why + ".";
    EXPECT_EQ(text(3, 1, message.size()), message);
    EXPECT_EQ(gameValues(s), before);
    // Nothing new on disk, no temporary file left behind, the old save as it was.
    EXPECT_EQ(folderContents(dir_), files);
    expectMusicRestarted(c.what);
  }
}

TEST_F(SaveGameTest, AFolderThatCannotBeWrittenKeepsItsOldSave) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes whatever the modes say";
  std::filesystem::create_directories(path("locked"));
  const std::string file = path("locked/hunt.sav");
  t.keys(file + "\n\n");
  saveGame(t.game);
  const std::string old = slurp(file);
  ::chmod(path("locked").c_str(), 0555);
  s.bearPoints = 2468;
  t.keys(file + "\n\n");
  saveGame(t.game);
  ::chmod(path("locked").c_str(), 0755);
  EXPECT_EQ(text(3, 1, 48), "Game not saved: that folder cannot be written to");
  EXPECT_EQ(slurp(file), old);
}

TEST_F(SaveGameTest, AFullDiskLeavesTheOldSaveAsItWas) {
  // A file-size limit of a few bytes stands for a full disk: the new save
  // cannot be written whole, and the old one is not touched.
  const std::string file = path("full.sav");
  t.keys(file + "\n\n");
  saveGame(t.game);
  const std::string old = slurp(file);
  struct rlimit previous {};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = previous;
  small.rlim_cur = 100;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  s.bearPoints = 555;
  t.keys(file + "\n\n");
  saveGame(t.game);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(text(3, 1, 33), "Game not saved: the disk is full.");
  EXPECT_EQ(slurp(file), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(SaveGameTest, NamesOfAnyBytesAreSavedAsThatVeryFile) {
  // Blanks, quotes, a semicolon and a leading dash: one file of that name, and
  // nothing run; and a name of 245 bytes, typed in the folder it is saved in
  // (the prompt takes 255 characters at most).
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  for (const std::string& name :
       {std::string("-rf a 'b' \"c\"; touch d.sav"), std::string(245, 'n')}) {
    SCOPED_TRACE(name);
    s.bearPoints = 1357;
    t.keys(name + "\n\n");
    saveGame(t.game);
    bool saidSaved = false;
    for (int row = 3; row <= 8; ++row) saidSaved |= text(row, 1, 10) == "Game Saved";
    EXPECT_TRUE(saidSaved);
    EXPECT_TRUE(std::filesystem::is_regular_file(path(name)));
    EXPECT_NE(unscrambled(path(name)).find(" 1357 "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("d.sav")));
    std::filesystem::remove(path(name));
  }
  std::filesystem::current_path(home);
}

TEST_F(SaveGameTest, AFolderOfAnyBytesHoldsTheSaveAndNothingIsRunButDovadez) {
  // dovadez scrambles the new game beside the old, in the save's folder: the
  // folder's name reaches it as it is, never through a shell.
  const std::string folder = path("a 'b'; touch injected $(touch x)");
  std::filesystem::create_directory(folder);
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  s.bearPoints = 1357;
  t.keys(folder + "/game.sav\n\n");
  saveGame(t.game);
  std::filesystem::current_path(home);
  EXPECT_NE(unscrambled(folder + "/game.sav").find(" 1357 "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path("injected")));
  EXPECT_FALSE(std::filesystem::exists(path("x")));
}

TEST_F(SaveGameTest, TheGameFindsDovadezBesideItselfInAScriptedRun) {
  const std::string file = path("run.sav");
  const auto saving = runGame(savingKeys(file), {}, true, nullptr, keyEnvironment(""));
  ASSERT_EQ(saving.status, 0) << saving.errors;
  const std::string saved = slurp(saving.state());
  EXPECT_EQ(jsonNumber(saved, "mapX"), 47);
  EXPECT_EQ(jsonNumber(saved, "bearPoints"), 1234);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(slurp(file).find("1234"), std::string::npos);  // scrambled on disk
  EXPECT_NE(unscrambled(file).find(" 1234 "), std::string::npos);

  const auto loading = runGame(testing::kToPlay + "f666L\ny\n" + file + "\n\n", {}, true, nullptr,
                               keyEnvironment(""));
  ASSERT_EQ(loading.status, 0) << loading.errors;
  const std::string loaded = slurp(loading.state());
  EXPECT_EQ(jsonNumber(loaded, "bearPoints"), 1234);
  EXPECT_EQ(jsonNumber(loaded, "mapX"), 47);
  EXPECT_EQ(jsonNumber(loaded, "mapY"), 27);
}

// Saves typed without a folder, in scripted runs started from two working
// folders with one data home.
class SavesFolderTest : public SaveGameTest {
 protected:
  void SetUp() override {
    SaveGameTest::SetUp();
    std::filesystem::create_directories(path("here"));
    std::filesystem::create_directories(path("there"));
  }

  std::vector<std::string> environment() const {
    auto e = keyEnvironment("");
    e.push_back("XDG_DATA_HOME=" + path("data"));
    return e;
  }

  testing::Run save(const std::string& name, const std::string& folder) {
    return runGame(savingKeys(name), {}, true, nullptr, environment(), path(folder));
  }

  testing::Run load(const std::string& name, const std::string& folder) {
    return runGame(testing::kToPlay + "f666L\ny\n" + name + "\n\n", {}, true, nullptr,
                   environment(), path(folder));
  }

  // The store's save, loaded back one column west of it.
  static void expectLoaded(const testing::Run& run, const std::string& what) {
    ASSERT_EQ(run.status, 0) << what << ": " << run.errors;
    const std::string loaded = slurp(run.state());
    EXPECT_EQ(jsonNumber(loaded, "bearPoints"), 1234) << what;
    EXPECT_EQ(jsonNumber(loaded, "mapX"), 47) << what;
  }

  std::string saves() const { return path("data/grendara/saves"); }
};

TEST_F(SavesFolderTest, ABareNameSavedFromOneFolderLoadsFromAnotherAndTheFolderIsPrivate) {
  const auto saving = save("hunt1", "here");
  ASSERT_EQ(saving.status, 0) << saving.errors;
  // The screen still names the save as it was typed.
  EXPECT_NE(slurp(saving.state()).find("\"saveFile\":\"hunt1\""), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_regular_file(saves() + "/hunt1"));
  EXPECT_FALSE(std::filesystem::exists(path("here/hunt1")));
  for (const std::string& folder : {path("data"), path("data/grendara"), saves()}) {
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
  }
  expectLoaded(load("hunt1", "there"), "from another folder");
}

TEST_F(SavesFolderTest, ANameWithAFolderInItMeansWhatItSays) {
  std::filesystem::create_directories(path("here/x"));
  const auto saving = save("./x/y", "here");
  ASSERT_EQ(saving.status, 0) << saving.errors;
  EXPECT_TRUE(std::filesystem::is_regular_file(path("here/x/y")));
  EXPECT_FALSE(std::filesystem::exists(saves()));
  expectLoaded(load("./x/y", "here"), "by its folder");
  const auto elsewhere = load("./x/y", "there");
  EXPECT_EQ(jsonNumber(slurp(elsewhere.state()), "bearPoints"), 0) << "not in that folder";
}

TEST_F(SavesFolderTest, AnOldSaveInTheWorkingFolderStillLoadsByItsBareName) {
  // Saved as it was before the saves folder: in the working folder.
  ASSERT_EQ(save(path("here/old"), "there").status, 0);
  expectLoaded(load("old", "here"), "from the working folder");
  EXPECT_FALSE(std::filesystem::exists(saves() + "/old"));  // a load writes nothing
  // Once the saves folder has one of that name, that one is loaded.
  ASSERT_EQ(save("old", "there").status, 0);
  std::filesystem::remove(path("here/old"));
  std::filesystem::create_directories(path("here/old"));  // would not load
  expectLoaded(load("old", "here"), "from the saves folder");
}

TEST_F(SaveGameTest, ADovadezOnThePathIsNeverRun) {
  // The game alone in a folder, and a program named dovadez first on PATH
  // that would leave a mark if it ever ran.
  std::filesystem::create_directories(path("game"));
  std::filesystem::create_directories(path("bin"));
  std::filesystem::copy_file(GRENDARA_BINARY, path("game/grendara"));
  std::ofstream(path("bin/dovadez")) << "#!/bin/sh\ntouch '" << path("ran") << "'\n";
  ::chmod(path("bin/dovadez").c_str(), 0755);
  testing::Run run = testing::prepareRun(savingKeys(path("run.sav")));
  std::vector<std::string> args{path("game/grendara"), "--headless", "--keys",
                                (run.dir / "keys.txt").string()};
  const auto outputs = testing::outputArguments(run);
  args.insert(args.end(), outputs.begin(), outputs.end());
  auto environment = keyEnvironment("");
  environment.push_back("PATH=" + path("bin") + ":" + std::getenv("PATH"));
  const std::string errors = (run.dir / "stderr.txt").string();
  EXPECT_EQ(testing::waitForExit(testing::spawnProgram(args, testing::childEnvironment(environment),
                                                       "/dev/null", errors)),
            0)
      << slurp(errors);
  EXPECT_FALSE(std::filesystem::exists(path("ran")));
  // Without its cipher the game writes nothing rather than a plain file.
  EXPECT_FALSE(std::filesystem::exists(path("run.sav")));
}

TEST_F(SaveGameTest, AScriptedRunTakesItsKeyFromTheEnvironmentElseTheSettingsFile) {
  std::filesystem::create_directories(path("config/grendara"));
  std::ofstream(path("config/grendara/settings")) << "cipher-key = 24680\n";
  struct Case {
    const char* what;
    const char* environment;
    const char* key;
    const char* errors;
  } cases[] = {
      {"the environment wins", "13579", "13579", ""},
      {"an empty environment value leaves it to the file", "", "24680", ""},
      {"a bad environment value warns once and falls to the file", "1357", "24680",
       "grendara: ignoring GRENDARA_CIPHER_KEY: the key must be five digits\n"},
  };
  const std::string file = path("run.sav");
  for (const Case& c : cases) {
    const auto run = runGame(savingKeys(file), {}, true, nullptr, keyEnvironment(c.environment));
    ASSERT_EQ(run.status, 0) << c.what << ": " << run.errors;
    EXPECT_EQ(run.errors, c.errors) << c.what;
    EXPECT_NE(unscrambled(file, c.key).find(" 1234 "), std::string::npos) << c.what;
  }
}

TEST_F(SaveGameTest, ASaveCutShortOrWithAFieldSpoiltNeverLoadsAsAnotherGame) {
  const int saved[18] = {1, 2, 1, 17, 9, -1234, 130, 130, -2, 23, 6, 50, 48, 27, 1, 1, 0, 32767};
  for (int i = 0; i < 18; ++i) s.*kFileOrder[i] = saved[i];
  const std::string file = path("whole.sav");
  t.keys(file + "\n\n");
  saveGame(t.game);
  const std::string scrambled = slurp(file);
  const std::string plain = unscrambled(file);
  ASSERT_EQ(plain.substr(plain.size() - 9), " 32767 \r\n");
  std::array<Int16, 18> values{};
  for (int i = 0; i < 18; ++i) values[i] = static_cast<Int16>(saved[i]);
  ASSERT_EQ(readSaveText(plain).values, values);

  // Every length the file could have been cut to, as the game reads it from disk.
  const std::string cut = path("cut.sav");
  for (std::size_t length = 0; length <= scrambled.size(); ++length) {
    SCOPED_TRACE(::testing::Message() << "cut to " << length << " bytes");
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << scrambled.substr(0, length);
    startNewGame(t.game);
    s.bearPoints = 77;
    const std::string before = gameValues(s);
    t.keys("y\n" + cut + "\n\n");
    loadGame(t.game);
    if (length == scrambled.size()) {
      EXPECT_EQ(text(1, 1, 13), "Game loaded: ");
      for (int i = 0; i < 18; ++i) EXPECT_EQ(s.*kFileOrder[i], saved[i]) << "field " << i + 1;
    } else {
      EXPECT_EQ(text(4, 1, 26), "Could not load that game: ");
      EXPECT_EQ(gameValues(s), before);
    }
  }

  // Every byte changed into one that belongs in no number: the same game, or none.
  for (std::size_t at = 0; at < plain.size(); ++at) {
    for (const char junk : {'x', '.', '#', '\0', '\x7f', '\xff'}) {
      std::string changed = plain;
      changed[at] = junk;
      const SavedValues read = readSaveText(changed);
      EXPECT_TRUE(!read.why.empty() || read.values == values)
          << "byte " << at << " made " << int(junk) << " loads as another game";
    }
  }
}

TEST_F(SaveGameTest, AReadOnlySaveIsNeverReplaced) {
  const std::string file = path("kept.sav");
  s.bearPoints = 1111;
  t.keys(file + "\n\n");
  saveGame(t.game);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const auto files = folderContents(dir_);
  s.bearPoints = 2222;
  t.keys(file + "\n\n");
  saveGame(t.game);
  EXPECT_EQ(text(3, 1, 39), "Game not saved: that file is read-only.");
  EXPECT_EQ(folderContents(dir_), files);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_NE(unscrambled(file).find(" 1111 "), std::string::npos);
}

TEST_F(SaveGameTest, TheUnscrambledGameIsForThePlayersEyesOnlyAndTheSaveKeepsItsMode) {
  // A dovadez that notes the mode of the plain file it is given before scrambling it.
  const std::string modes = path("modes");
  const std::string noting = path("noting-dovadez");
  std::ofstream(noting) << "#!/bin/sh\nstat -c %a \"$2\" >> '" << modes << "'\nexec '"
                        << GRENDARA_DOVADEZ << "' \"$@\"\n";
  ::chmod(noting.c_str(), 0755);
  const std::string file = path("hunt.sav");
  t.keys(file + "\n\n");
  saveGame(t.game);
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  t.game.cipher = SaveCipher{noting, kRealCipher.key};
  s.bearPoints = 4242;
  t.keys(file + "\n\n");
  saveGame(t.game);
  EXPECT_EQ(slurp(modes), "600\n");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_NE(unscrambled(file).find(" 4242 "), std::string::npos);
}

TEST_F(SaveGameTest, ASaveSweepsAwayTheGamesOwnTemporaryFilesLeftStaleBeside) {
  // What a killed game left a while ago, what a save under way has now, and
  // what is not the game's own: only the first goes.
  std::filesystem::create_directories(path("saves"));
  auto made = [&](const std::string& name, int minutesOld) {
    const std::string where = path("saves/" + name);
    std::ofstream(where, std::ios::binary) << " 1  2  3 ";
    const timespec when[2] = {{::time(nullptr) - 60 * minutesOld, 0},
                              {::time(nullptr) - 60 * minutesOld, 0}};
    ::utimensat(AT_FDCWD, where.c_str(), when, 0);
    return where;
  };
  const std::string stale = made(".grendara-save-Ab12Cd", 2);
  const std::string kept[] = {
      made(".grendara-save-Fresh9", 0),  made("unrelated", 5),
      made(".grendara-save-Ab12Cd7", 5), made(".grendara-save-Ab12", 5),
      made("x.grendara-save-Ab12Cd", 5), made(".grendara-save-Ab-2Cd", 5),
  };
  std::filesystem::create_directories(path("saves/.grendara-save-Folder"));
  const std::string link = path("saves/.grendara-save-Link12");
  std::filesystem::create_symlink(made("target", 5), link);
  const timespec old[2] = {{::time(nullptr) - 300, 0}, {::time(nullptr) - 300, 0}};
  ::utimensat(AT_FDCWD, link.c_str(), old, AT_SYMLINK_NOFOLLOW);
  // Another user's, where the test may give a file away.
  const std::string others = made(".grendara-save-Others", 5);
  const bool givenAway = ::chown(others.c_str(), 65534, 65534) == 0;

  t.keys(path("saves/hunt.sav") + "\n\n");
  saveGame(t.game);
  EXPECT_EQ(text(3, 1, 13), "Game Saved in");
  EXPECT_FALSE(std::filesystem::exists(stale));
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(path("saves/.grendara-save-Folder")));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  if (givenAway) {
    EXPECT_TRUE(std::filesystem::exists(others));
  }
}

}  // namespace
}  // namespace grendara
