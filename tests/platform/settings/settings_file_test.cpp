// The settings file's lines: every key's values, the lines that are no
// setting, and the commented default file the game writes on its first start.
#include "platform/settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/settings/default_settings.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

using testing::TempDirTest;

// Every key as the file would give it, for a readable failure.
std::string shown(const SettingsFile& s) {
  // The table from settingKeys drives the list, so a key added there appears here without a
  // change. The ending tells whether a cipher key is set at all.
  std::string out;
  for (const SettingKey& key : settingKeys())
    out += std::string(key.name) + "=" + key.shown(s) + " ";
  return out + (s.cipherKey ? "(key set)" : "(no key)");
}

// A warning is one line, so counting line ends counts warnings. Text after the last line end would
// not be counted.
int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Each case holds a file's text, the number of warnings it should cause, and a function that turns
// fresh defaults into the expected result. The lambdas capture nothing, which is what lets them
// convert to the plain function pointer Expect.
TEST(SettingsFile, EachKeyTakesItsValuesAndABadValueLeavesTheDefault) {
  using Expect = void (*)(SettingsFile&);
  // Also used by cases without a warning, where the value given is the default itself, as in
  // "scale = integer".
  const Expect defaults = [](SettingsFile&) {};
  struct Case {
    const char* text;
    int warnings;
    Expect expect;
  } cases[] = {
      {"", 0, defaults},
      {"# fullscreen = yes\n\n   \n\t# speed = 5\n", 0, defaults},
      {"fullscreen = yes\n", 0, [](SettingsFile& s) { s.preferences.fullscreen = true; }},
      {"fullscreen=no", 0, defaults},
      {"fullscreen = Yes", 1, defaults},
      {"fullscreen = yes # the big screen", 1, defaults},
      {"speed = 250", 0, [](SettingsFile& s) { s.preferences.speed = 250; }},
      {"speed = 1\r\n", 0, [](SettingsFile& s) { s.preferences.speed = 1; }},
      {"speed = 100000", 0, [](SettingsFile& s) { s.preferences.speed = 100000; }},
      {"speed = 0", 1, defaults},
      {"speed = 100001", 1, defaults},
      {"speed = 2.5", 1, defaults},
      {"speed = fast", 1, defaults},
      {"speed =", 1, defaults},
      {"volume = 0", 0, [](SettingsFile& s) { s.preferences.volume = 0; }},
      {"volume = 101", 1, defaults},
      {"volume = -1", 1, defaults},
      {"mute = yes", 0, [](SettingsFile& s) { s.preferences.mute = true; }},
      {"no-flash = yes", 0, [](SettingsFile& s) { s.preferences.noFlash = true; }},
      {"scale = fit", 0, [](SettingsFile& s) { s.preferences.integerScale = false; }},
      {"scale = integer", 0, defaults},
      {"scale = Integer", 1, defaults},
      {"window-size = 1000x700", 0,
       [](SettingsFile& s) {
         s.preferences.windowWidth = 1000;
         s.preferences.windowHeight = 700;
       }},
      {"window-size = 320x240", 0,
       [](SettingsFile& s) {
         // This is the smallest size taken. One pixel less in width, 319x240, is refused as a
         // whole, so the height keeps its default too.
         s.preferences.windowWidth = 320;
         s.preferences.windowHeight = 240;
       }},
      {"window-size = 319x240", 1, defaults},
      {"window-size = 1000 x 700", 1, defaults},
      {"window-size = 1000x", 1, defaults},
      {"soundfont = /usr/share/sounds/sf2/OPL-3_FM_128M.sf2", 0,
       [](SettingsFile& s) {
         // Only a full path is accepted: a bare file name, a path beginning with ~ and an empty
         // value each cost a warning.
         s.preferences.soundfont = "/usr/share/sounds/sf2/OPL-3_FM_128M.sf2";
       }},
      {"soundfont = opl3.sf2", 1, defaults},
      {"soundfont = ~/fonts/gm.sf2", 1, defaults},
      {"soundfont =", 1, defaults},
      {"cipher-key = 12345\n", 0, [](SettingsFile& s) { s.cipherKey = "12345"; }},
      {"cipher-key=54321", 0, [](SettingsFile& s) { s.cipherKey = "54321"; }},
      {"  cipher-key\t=   00042  \r\n", 0, [](SettingsFile& s) { s.cipherKey = "00042"; }},
      {"# cipher-key = 11111\n", 0, defaults},
      {"cipher-key = abc\n", 1, defaults},
      {"cipher-keys = 11111\n", 1, defaults},
      {"cipher-key 11111\n", 1, defaults},
      // An editor's UTF-8 byte-order mark is no part of the first line.
      {"\xEF\xBB\xBF"
       "cipher-key = 12345\n",
       0, [](SettingsFile& s) { s.cipherKey = "12345"; }},
      {"\xEF\xBB\xBF", 0, defaults},
      {"\xEF\xBB\xBF"
       "# hunting\r\nspeed = 50\r\n",
       0, [](SettingsFile& s) { s.preferences.speed = 50; }},
      {"speed = 50\n\xEF\xBB\xBF"
       "mute = yes\n",
       1, [](SettingsFile& s) { s.preferences.speed = 50; }},
      // A later line wins; a bad one puts its key back to the default.
      {"cipher-key = 11111\ncipher-key = 33333\n", 0,
       [](SettingsFile& s) { s.cipherKey = "33333"; }},
      {"speed = 50\nspeed = abc\n", 1, defaults},
      {"speed = abc\nspeed = 50\n", 1, [](SettingsFile& s) { s.preferences.speed = 50; }},
      // Bad lines leave the rest of the file standing.
      {"colour = red\nspeed = 50\nmute\nvolume = loud\nno-flash = yes\n", 3,
       [](SettingsFile& s) {
         // The colour, mute and volume lines make the three warnings, while the speed and no-flash
         // lines among them still take effect.
         s.preferences.speed = 50;
         s.preferences.noFlash = true;
       }},
      {"volume = 3\n\ncipher-key = 22222\nname = x\n", 1,
       [](SettingsFile& s) {
         s.preferences.volume = 3;
         s.cipherKey = "22222";
       }},
  };
  for (const Case& c : cases) {
    std::ostringstream warnings;
    // Made anew for each case, so nothing set by one case's function reaches the next.
    SettingsFile expected;
    c.expect(expected);
    const SettingsFile read = parseSettings(c.text, "settings", warnings);
    EXPECT_EQ(read, expected) << '"' << c.text << "\"\n" << shown(read) << "\n" << shown(expected);
    EXPECT_EQ(lines(warnings.str()), c.warnings) << '"' << c.text << "\": " << warnings.str();
  }
}

TEST(SettingsFile, ABadLineIsOneLineNamingTheFileTheLineAndWhatIsWrong) {
  const std::string file = "/home/hunter/.config/grendara/settings";
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"\n\nspeed = fast\n",
       "grendara: /home/hunter/.config/grendara/settings:3: speed: "
       "the value must be a whole percentage from 1 to 100000, not 'fast'"},
      {"# hunting\ncolour = red",
       "grendara: /home/hunter/.config/grendara/settings:2: "
       "unknown setting 'colour'"},
      {"mute", "grendara: /home/hunter/.config/grendara/settings:1: no '=' in 'mute'"},
      {"mute = on", "settings:1: mute: the value must be yes or no, not 'on'"},
      {"cipher-key = 1234", "settings:1: cipher-key: the key must be five digits, not '1234'"},
      {"soundfont = gm.sf2", "settings:1: soundfont: the value must be a file's full path"},
  };
  for (const Case& c : cases) {
    std::ostringstream warnings;
    parseSettings(c.text, file, warnings);
    EXPECT_EQ(lines(warnings.str()), 1) << warnings.str();
    EXPECT_NE(warnings.str().find(c.says), std::string::npos) << warnings.str();
  }
}

// A quote holds at most 80 bytes. Longer text is cut and marked, whether it is a whole line, a key
// or a value; the last case, at exactly 80 bytes, is quoted whole and carries no mark.
TEST(SettingsFile, ALongLineIsQuotedOnlyInPartAndSaidToBeCut) {
  const std::string junk(60 * 1024, 'x');
  // The two bytes of the 'é' sit at offsets 79 and 80, so a cut at 80 would keep half of it. The
  // quote must stop after 79 bytes instead.
  const std::string wide = std::string(79, 'w') + "\xC3\xA9" + junk;  // an 'é' across the cut
  struct Case {
    std::string text;
    std::string says;
  } cases[] = {
      {junk, "no '=' in '" + junk.substr(0, 80) + "...' (cut short)"},
      {junk + " = 1", "unknown setting '" + junk.substr(0, 80) + "...' (cut short)"},
      {"speed = " + junk, "not '" + junk.substr(0, 80) + "...' (cut short)"},
      {"mute = " + wide, "not '" + wide.substr(0, 79) + "...' (cut short)"},
      {"mute = " + junk.substr(0, 80), "not '" + junk.substr(0, 80) + "'; the default holds"},
  };
  for (const Case& c : cases) {
    std::ostringstream warnings;
    parseSettings(c.text, "settings", warnings);
    const std::string said = warnings.str();
    EXPECT_EQ(lines(said), 1) << said.substr(0, 300);
    // The warning's length must not grow with the line's, which is over 60 KiB here.
    EXPECT_LT(said.size(), 300u) << said.substr(0, 300);
    EXPECT_NE(said.find(c.says), std::string::npos) << said.substr(0, 300);
  }
}

TEST(DefaultSettings, TheCommentedFileHoldsTheDefaultsAndSaysEachKeysDefault) {
  const std::string text = defaultSettingsText();
  std::ostringstream warnings;
  EXPECT_EQ(parseSettings(text, "settings", warnings), SettingsFile{});
  EXPECT_EQ(warnings.str(), "");
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    EXPECT_TRUE(line.empty() || line.front() == '#') << line;

  // Each key's line, once its # is taken away, sets the key to its default.
  std::string uncommented;
  for (const SettingKey& key : settingKeys()) {
    const std::string line = "# " + std::string(key.name) + " = ";
    // The leading newline ties the match to the start of a line, so the same words inside a longer
    // comment are not picked up.
    const auto at = text.find("\n" + line);
    ASSERT_NE(at, std::string::npos) << key.name;
    // The match begins at the newline, so at + 1 is the '#' and at + 3 the key's first letter.
    // With at = 10 and the next line end at 30, this takes 17 characters from 13 to 29.
    uncommented += text.substr(at + 3, text.find('\n', at + 1) - at - 3) + "\n";
  }
  // The stream is the one used for the first parse. It was empty then, so anything in it now comes
  // from the uncommented lines.
  const SettingsFile read = parseSettings(uncommented, "settings", warnings);
  EXPECT_EQ(warnings.str(), "") << uncommented;
  // Keys are compared by the text they show and not as whole structs, so a value written out
  // passes if it shows the same as the default.
  for (const SettingKey& key : settingKeys())
    EXPECT_EQ(key.shown(read), key.shown(SettingsFile{})) << key.name;
  EXPECT_NE(uncommented.find("cipher-key = 27182\n"), std::string::npos) << uncommented;
  // GRENDARA_SOUNDFONT is a macro for a string literal, joined to its neighbours by the compiler,
  // so the expected path follows the build.
  EXPECT_NE(uncommented.find("soundfont = " GRENDARA_SOUNDFONT "\n"), std::string::npos);
}

class DefaultSettingsWriteTest : public TempDirTest {
 protected:
  // Returns what the file holds afterwards, whoever wrote it, so a caller can tell a fresh default
  // file from one left alone. The caller's warnings are replaced, not added to.
  std::string written(const std::string& file, std::string& warnings) {
    std::ostringstream out;
    writeDefaultSettings(file, out);
    warnings = out.str();
    return testing::slurp(file);
  }
};

// Neither folder exists beforehand, so both levels have to be made, and each must be open to its
// owner alone.
TEST_F(DefaultSettingsWriteTest, TheFirstStartMakesPrivateFoldersAndTheFile) {
  const std::string file = path("config/grendara/settings");
  std::string warnings;
  EXPECT_EQ(written(file, warnings), defaultSettingsText());
  EXPECT_EQ(warnings, "");
  struct stat info {};
  for (const std::string& folder : {path("config"), path("config/grendara")}) {
    ASSERT_EQ(::stat(folder.c_str(), &info), 0) << folder;
    // st_mode also carries the file type; the mask leaves just the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

TEST_F(DefaultSettingsWriteTest, WhatIsThereAlreadyIsNeverReplacedNorFollowed) {
  std::filesystem::create_directories(path("grendara"));
  const std::string file = path("grendara/settings");
  std::ofstream(path("mine")) << "speed = 50\n";
  struct Case {
    const char* what;
    void (*plant)(const std::string& file, const std::string& dir);
  } cases[] = {
      {"the player's own file",
       [](const std::string& f, const std::string&) { std::ofstream(f) << "speed = 50\n"; }},
      {"a link to the player's file",
       [](const std::string& f, const std::string& d) {
         std::filesystem::create_symlink(d + "/mine", f);
       }},
      {"a link to where nothing is yet",
       [](const std::string& f, const std::string& d) {
         // A plain open for writing would follow this link and create "planted", which is what the
         // check in the loop rules out.
         std::filesystem::create_symlink(d + "/planted", f);
       }},
  };
  for (const Case& c : cases) {
    // This removes a link itself and not its target, so "mine" lasts through all the cases.
    // Without it, create_symlink would throw because the name is taken. On the first pass there is
    // nothing to remove, which is no error.
    std::filesystem::remove(file);
    c.plant(file, dir_.string());
    std::string warnings;
    written(file, warnings);
    EXPECT_EQ(warnings, "") << c.what;
    EXPECT_EQ(testing::slurp(path("mine")), "speed = 50\n") << c.what;
    EXPECT_FALSE(std::filesystem::exists(path("planted"))) << c.what;
  }
  // The loop looks at the files around the path; this last part checks that the content of an
  // existing file comes back unchanged.
  std::filesystem::remove(file);
  std::ofstream(file) << "speed = 50\n";
  std::string warnings;
  EXPECT_EQ(written(file, warnings), "speed = 50\n");
}

TEST_F(DefaultSettingsWriteTest, AFileThatCannotBeWrittenIsOneLineAndNoMore) {
  // A file where a folder should be: no user, root included, can write under it.
  std::ofstream(path("config")) << "";
  std::string warnings;
  written(path("config/grendara/settings"), warnings);
  // Both the folders and the file depend on the blocked path, yet the player gets one message, and
  // it names the full path of the file.
  EXPECT_EQ(lines(warnings), 1) << warnings;
  EXPECT_NE(warnings.find(path("config/grendara/settings")), std::string::npos) << warnings;
}

// The real program: the first start writes the file under the home, and a
// later start reads what the player made of it.
class SettingsOfARunTest : public TempDirTest {};

TEST_F(SettingsOfARunTest, TheFirstStartWritesTheDefaultsAndTheNextKeepsThePlayersFile) {
  // No XDG_CONFIG_HOME (an empty one counts as unset): the file goes under HOME/.config.
  const std::vector<std::string> environment{"HOME=" + path("home"), "XDG_CONFIG_HOME="};
  const std::string file = path("home/.config/grendara/settings");
  // Both runs get the same environment, so the second one meets the file that the first one left.
  auto run = testing::runGame(testing::kToPlay, {}, true, nullptr, environment);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(testing::slurp(file), defaultSettingsText());

  // Opening the stream empties the default file first, so the next run sees just these two lines.
  // The temporary stream closes at the end of the statement, which puts the text on disk before
  // the game starts.
  std::ofstream(file) << "speed = 250\nno-flash = maybe\n";
  run = testing::runGame(testing::kToPlay, {}, true, nullptr, environment);
  ASSERT_EQ(run.status, 0) << run.errors;
  // A bad setting costs a warning but not the start: the run still ends with status 0.
  EXPECT_EQ(run.errors, "grendara: " + file +
                            ":2: no-flash: the value must be yes or no, not 'maybe'; the default "
                            "holds\n");
  EXPECT_EQ(testing::slurp(file), "speed = 250\nno-flash = maybe\n");
}

TEST(SettingsOfARun, TheTestsGiveTheGameAHomeOfTheirOwn) {
  const auto env = testing::childEnvironment({});
  // Finds a variable in a list of NAME=value strings. Searching at position 0 tests only the
  // beginning of an entry, and the '=' keeps HOME from matching a longer name that starts the same
  // way.
  auto value = [&](const std::string& name) {
    for (const std::string& e : env)
      if (e.rfind(name + "=", 0) == 0) return e.substr(name.size() + 1);
    return std::string("(unset)");
  };
  EXPECT_EQ(value("HOME"), testing::testHome());
  EXPECT_EQ(value("XDG_CONFIG_HOME"), testing::testHome() + "/.config");
  // getenv gives null when HOME is unset, and then there is no real home to compare with.
  if (const char* home = std::getenv("HOME")) {
    EXPECT_NE(value("HOME"), home);
  }
  // No environment is passed here, so this run shows which home a test gets when it asks for
  // nothing special.
  const auto run = testing::runGame(testing::kToPlay);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(testing::testHome() + "/.config/grendara/settings"));
}

}  // namespace
}  // namespace grendara
