// Saved games: the file's line of eighteen numbers, scrambled on disk by the
// real dovadez, loaded back one column west of the store, and every failure
// leaving the game as it was.
#include "facilities/save_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "facilities/facilities.h"
#include "game/state_json.h"
#include "platform/settings.h"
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

  // The plain text of a scrambled file, read from a copy so the file stays as it is.
  std::string unscrambled(const std::string& file, const std::string& key = kRealCipher.key) {
    const std::string copy = path(".copy");
    std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing);
    t.platform.runCommand(GRENDARA_DOVADEZ, {key, copy});
    std::string plain = slurp(copy);
    std::filesystem::remove(copy);
    return plain;
  }

  std::string scrambledFile(const std::string& name, const std::string& plain,
                            const std::string& key = kRealCipher.key) {
    const std::string file = path(name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << plain;
    t.platform.runCommand(GRENDARA_DOVADEZ, {key, file});
    return file;
  }

  // The music was stopped, and a track started again at the end.
  void expectMusicRestarted(const char* what) {
    const auto& requests = t.platform.midi().requests();
    ASSERT_GE(requests.size(), 3u) << what;
    const std::size_t n = requests.size();
    EXPECT_EQ(requests[n - 3].code, MidiPlayer::kRequestStop) << what;
    EXPECT_EQ(requests[n - 2].code, MidiPlayer::kRequestLoad) << what;
    EXPECT_EQ(requests[n - 1].code, MidiPlayer::kRequestPlay) << what;
    const std::string& track = requests[n - 2].path;
    EXPECT_TRUE(track == s.trackFile || track == s.trackFile + ".MID") << what << ": " << track;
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

TEST_F(SaveGameTest, AFailedLoadLeavesTheGameAndTheFileAsTheyWere) {
  const std::string good = path("good.sav");
  t.keys(good + "\n\n");
  saveGame(t.game);
  std::vector<std::string> eighteen(18, " 3 ");
  std::vector<std::string> tooLarge = eighteen;
  tooLarge[5] = " 40000 ";
  std::vector<std::string> aWord = eighteen;
  aWord[9] = "x ";
  struct Case {
    const char* what;
    std::string file;
    SaveCipher cipher;
  } cases[] = {
      {"a missing file", path("nowhere.sav"), kRealCipher},
      {"a file of five numbers", scrambledFile("five.sav", " 1  2  3  4  5 \r\n"), kRealCipher},
      {"a number past 16 bits", scrambledFile("large.sav", saveLine(tooLarge)), kRealCipher},
      {"a word among the numbers", scrambledFile("word.sav", saveLine(aWord)), kRealCipher},
      {"another key's file", scrambledFile("key.sav", saveLine(eighteen), "00000"),
       SaveCipher{kRealCipher.program, "99999"}},
      {"a file never scrambled", path("plain.sav"), kRealCipher},
      {"no cipher found", good, SaveCipher{"", kRealCipher.key}},
      {"a cipher that cannot start", good, SaveCipher{path("no-dovadez"), kRealCipher.key}},
      {"a cipher that fails", good, SaveCipher{"false", kRealCipher.key}},
  };
  std::ofstream(path("plain.sav"), std::ios::binary) << saveLine(eighteen);
  for (const Case& c : cases) {
    startNewGame(t.game);
    s.bearPoints = 77;
    s.ammo = 2;
    const std::string before = gameValues(s);
    const bool existed = std::filesystem::exists(c.file);
    const std::string bytes = existed ? slurp(c.file) : "";
    t.keys("y\n" + c.file + "\n\n");
    t.game.cipher = c.cipher;
    loadGame(t.game);
    EXPECT_EQ(gameValues(s), before) << c.what;
    EXPECT_EQ(text(4, 1, 24), "Could not load that game") << c.what;
    EXPECT_EQ(std::filesystem::exists(c.file), existed) << c.what;
    if (existed) {
      EXPECT_EQ(slurp(c.file), bytes) << c.what;
    }
    expectMusicRestarted(c.what);
  }
}

TEST_F(SaveGameTest, AFailedSaveSaysSoInsteadOfGameSaved) {
  struct Case {
    const char* what;
    std::string file;
    SaveCipher cipher;
    const char* message;
  } cases[] = {
      {"a folder that does not exist", path("no/such/folder.sav"), kRealCipher,
       "Game not saved: could not write that file."},
      {"no cipher found", path("a.sav"), SaveCipher{"", kRealCipher.key},
       "Game not saved: the dovadez cipher utility is missing."},
      {"a cipher that fails", path("b.sav"), SaveCipher{"false", kRealCipher.key},
       "Game not saved: the dovadez cipher utility failed."},
  };
  for (const Case& c : cases) {
    startNewGame(t.game);
    const std::string before = gameValues(s);
    t.keys(c.file + "\n\n");
    t.game.cipher = c.cipher;
    saveGame(t.game);
    const std::string message = c.message;
    EXPECT_EQ(text(3, 1, message.size()), message) << c.what;
    EXPECT_EQ(gameValues(s), before) << c.what;
    expectMusicRestarted(c.what);
  }
  // Without the cipher nothing is written: the file would lie there in plain text.
  EXPECT_FALSE(std::filesystem::exists(path("a.sav")));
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

}  // namespace
}  // namespace grendara
