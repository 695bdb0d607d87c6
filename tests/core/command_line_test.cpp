// The command line: its options, what a bad one says, and how the
// preferences it gives win over the settings file's.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "platform/settings/setting_switches.h"
#include "support/run_game.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

// Each message is compared whole. An empty value is reported in two ways: --keys and --soundfont
// say that a value is needed, while --volume treats it as a bad percentage and quotes ''. An
// unknown option is named without its value, so --bogus=3 gives '--bogus'. The -5 after --volume
// is read as its value, not as another option.
TEST(CommandLine, ABadOptionOrValueSaysWhichInOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--volume", "101"}, "--volume needs a whole percentage from 0 to 100, not '101'"},
      {{"--volume", "-5"}, "--volume needs a whole percentage from 0 to 100, not '-5'"},
      {{"--volume"}, "--volume needs a value"},
      {{"--speed", "0"}, "--speed needs a whole percentage from 1 to 100000, not '0'"},
      {{"--speed", "half"}, "--speed needs a whole percentage from 1 to 100000, not 'half'"},
      {{"--soundfont"}, "--soundfont needs a value"},
      {{"--soundfont", ""}, "--soundfont needs a value"},
      {{"--record"}, "--record needs a value"},
      {{"--mute", "--no-such"}, "unknown option '--no-such'"},
      {{"--volume="}, "--volume needs a whole percentage from 0 to 100, not ''"},
      {{"--clock=noon"}, "--clock needs seconds since midnight, 0 to below 86400, not 'noon'"},
      {{"--keys="}, "--keys needs a value"},
      {{"--mute=yes"}, "--mute takes no value"},
      {{"--windowed=no"}, "--windowed takes no value"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--bogus=3"}, "unknown option '--bogus'"},
      {{"--no-mute"}, "unknown option '--no-mute'"},
      {{"--scale", "sharp"}, "--scale needs fit or integer, not 'sharp'"},
      {{"--scale"}, "--scale needs a value"},
      {{"--window-size", "800"},
       "--window-size needs WIDTHxHEIGHT, from 320x240 to 16384x16384, not '800'"},
      {{"--window-size", "300x200"},
       "--window-size needs WIDTHxHEIGHT, from 320x240 to 16384x16384, not '300x200'"},
      {{"--window-size", "800x600x2"},
       "--window-size needs WIDTHxHEIGHT, from 320x240 to 16384x16384, not '800x600x2'"},
      {{"--window-size"}, "--window-size needs a value"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parseCommandLine(c.args);
    const auto* error = std::get_if<CommandLineError>(&line);
    // get_if gives null when the parse succeeded, so the test must stop here before error is used.
    ASSERT_TRUE(error) << c.says;
    EXPECT_EQ(error->message, c.says);
    EXPECT_EQ(error->message.find('\n'), std::string::npos);
  }
}

// The search text holds the line break, the two-space indent and the space after the option.
// Without that last space --sound would be found in --soundfont, and without the indent --flash
// could match a mention inside a sentence.
TEST(CommandLine, TheHelpListsEveryOptionOnALineOfItsOwn) {
  const std::string help = usageText();
  for (const char* option : {"--headless",
                             "--keys FILE",
                             "--clock SECONDS",
                             "--dump-state FILE",
                             "--screenshot FILE",
                             "--trace FILE",
                             "--trace-limit N",
                             "--speed PERCENT",
                             "--fullscreen",
                             "--mute",
                             "--soundfont FILE",
                             "--volume PERCENT",
                             "--no-flash",
                             "--scale HOW",
                             "--window-size WxH",
                             "--record FILE",
                             "--help",
                             "--version",
                             "--windowed",
                             "--sound",
                             "--flash"})
    EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
  // And an option for each value of each yes/no key of the settings file.
  for (const SettingSwitch& s : settingSwitches())
    EXPECT_NE(help.find("\n  " + s.option + " "), std::string::npos) << s.option;
}

// says has three answers: yes, no and nothing said. The third has to stay apart from no, because
// withCommandLine lets the settings file's choice stand just where the command line is silent.
TEST(CommandLine, EveryYesNoSettingHasAnOptionForEachValue) {
  struct Pair {
    const char* key;
    const char* yes;
    const char* no;
  } pairs[] = {
      {"fullscreen", "--fullscreen", "--windowed"},
      {"mute", "--mute", "--sound"},
      {"no-flash", "--no-flash", "--flash"},
  };
  for (const Pair& p : pairs) {
    for (const bool yes : {true, false}) {
      const std::string option = yes ? p.yes : p.no;
      const auto line = parseCommandLine({option});
      // The check comes first because std::get throws on a variant that holds the error instead.
      ASSERT_TRUE(std::holds_alternative<RunOptions>(line)) << option;
      EXPECT_EQ(std::get<RunOptions>(line).says(p.key), yes) << option;
    }
    EXPECT_EQ(std::get<RunOptions>(parseCommandLine({})).says(p.key), std::nullopt) << p.key;
  }
  // Every key of the table that takes yes and no has its two, and only those
  // keys have any; the two are told apart and each says the other's key.
  std::set<std::string> options;
  std::size_t yesNoKeys = 0;
  for (const SettingKey& key : settingKeys()) {
    if (!isYesNo(key)) continue;
    ++yesNoKeys;
    for (const bool yes : {true, false}) {
      // Switches are matched to keys by address, not by name, so the table of switches has to
      // point into the very table that settingKeys returns, and that table must not be copied
      // between calls.
      const auto it =
          std::find_if(settingSwitches().begin(), settingSwitches().end(),
                       [&](const SettingSwitch& s) { return s.key == &key && s.yes == yes; });
      ASSERT_NE(it, settingSwitches().end()) << key.name << (yes ? " yes" : " no");
      // insert reports false when the option is already in the set, which catches two switches
      // that share a spelling.
      EXPECT_TRUE(options.insert(it->option).second) << it->option << " sets two keys";
      const auto line = std::get<RunOptions>(parseCommandLine({it->option}));
      EXPECT_EQ(line.says(key.name), yes) << it->option;
    }
  }
  // Every yes/no key has been found to have both switches, so an equal count leaves no room for
  // extras: three such keys would allow exactly six switches.
  EXPECT_EQ(settingSwitches().size(), 2 * yesNoKeys);
  EXPECT_FALSE(isYesNo(*findSettingKey("volume")));
  EXPECT_FALSE(isYesNo(*findSettingKey("soundfont")));
}

// Both spellings are parsed into separate results and held to the same values, so a difference in
// either form shows up.
TEST(CommandLine, AnOptionsValueMayFollowAnEqualsSign) {
  const auto apart = std::get<RunOptions>(
      parseCommandLine({"--volume", "50", "--clock", "36000", "--keys", "k.txt", "--speed", "200",
                        "--trace-limit", "3", "--record", "r=1.keys"}));
  const auto joined = std::get<RunOptions>(
      parseCommandLine({"--volume=50", "--clock=36000", "--keys=k.txt", "--speed=200",
                        "--trace-limit=3", "--record=r=1.keys"}));
  for (const RunOptions& o : {apart, joined}) {
    EXPECT_EQ(o.volume, 50);
    EXPECT_EQ(o.clock, 36000);
    EXPECT_EQ(o.keysFile, "k.txt");
    EXPECT_EQ(o.speed, 200);
    EXPECT_EQ(o.traceLimit, 3);
    EXPECT_EQ(o.record, "r=1.keys");  // only the first = splits
  }
  // A file named with an = in it, as the next word, is the file's name.
  EXPECT_EQ(std::get<RunOptions>(parseCommandLine({"--keys", "--a=b"})).keysFile, "--a=b");
}

TEST(CommandLine, TheHelpSaysWhereSavesGo) {
  const std::string help = usageText();
  // The path is looked for with the variable's name unexpanded, so the help reads the same
  // whatever the user's environment holds.
  EXPECT_NE(help.find("$XDG_DATA_HOME/grendara/saves/"), std::string::npos);
  EXPECT_NE(help.find("~/.local/share/grendara/saves/"), std::string::npos);
}

TEST(CommandLine, EachOptionGivenWinsOverTheSettingsFile) {
  // The file's numbers and its soundfont all differ from those given below, so a value that failed
  // to win would be seen.
  Preferences file;
  file.fullscreen = true;
  file.speed = 250;
  file.soundfont = "/usr/share/sounds/sf2/OPL-3_FM_128M.sf2";
  file.mute = true;
  file.volume = 40;
  file.noFlash = true;
  file.integerScale = false;
  file.windowWidth = 1000;
  file.windowHeight = 700;
  // Nothing given: the file's choices stand, the flags' yes included.
  const auto nothing = std::get<RunOptions>(parseCommandLine({}));
  EXPECT_EQ(withCommandLine(file, nothing), file);

  // The volume of 0 is a real choice and must replace the file's 40. Code that took 0 to mean "not
  // given" would fail here.
  const auto given = std::get<RunOptions>(parseCommandLine(
      {"--speed", "50", "--volume", "0", "--soundfont", "gm.sf2", "--mute", "--fullscreen",
       "--no-flash", "--scale", "integer", "--window-size", "1920x1080"}));
  Preferences expected;
  expected.fullscreen = expected.mute = expected.noFlash = true;
  expected.speed = 50;
  expected.volume = 0;
  expected.soundfont = "gm.sf2";
  expected.integerScale = true;
  expected.windowWidth = 1920;
  expected.windowHeight = 1080;
  EXPECT_EQ(withCommandLine(Preferences{}, given), expected);
  const auto fit = std::get<RunOptions>(parseCommandLine({"--scale", "fit"}));
  EXPECT_FALSE(withCommandLine(Preferences{}, fit).integerScale);
  // The options set every preference this test uses, so the result is the same over the file as
  // over the defaults: nothing of what lay beneath remains.
  EXPECT_EQ(withCommandLine(file, given), expected);

  // Each yes/no key's other option says no over the file's yes, and the last
  // of a pair given stands.
  const auto undone =
      std::get<RunOptions>(parseCommandLine({"--windowed", "--sound", "--no-flash", "--flash"}));
  Preferences unsaid = file;
  // Just the three flags turn to no. The speed of 250, the volume of 40 and the rest of the file's
  // choices must come through unchanged.
  unsaid.fullscreen = unsaid.mute = unsaid.noFlash = false;
  EXPECT_EQ(withCommandLine(file, undone), unsaid);
  // Saying no to all three over the defaults changes nothing, which also pins the defaults of
  // these flags to no.
  EXPECT_EQ(withCommandLine(Preferences{}, undone), Preferences{});
}

// The real program: the settings file's speed paces a headless run, and the
// command line's wins over it.
class CommandLineRunTest : public testing::TempDirTest {
 protected:
  // Runs the program with the given settings text and arguments and returns its turn trace.
  // XDG_CONFIG_HOME points into the test's temporary directory, so the settings of whoever runs
  // the tests play no part.
  std::string traceOf(const std::string& settings, std::vector<std::string> args) {
    std::filesystem::create_directories(path("config/grendara"));
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the program starts. Opening it also empties the file, so a second call in the same
    // test does not add to the first one's settings.
    std::ofstream(path("config/grendara/settings")) << settings;
    const auto run = testing::runGame(testing::kToPlay + "\\i\\i\\i6\\i\\i", std::move(args), true,
                                      nullptr, {"XDG_CONFIG_HOME=" + path("config")});
    // These are EXPECT checks because ASSERT returns without a value and would not compile in a
    // function that returns a string.
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    return testing::slurp(run.trace());
  }
};

TEST_F(CommandLineRunTest, TheFilesSpeedPacesTheGameAndTheCommandLinesWins) {
  // Whole traces are compared, which works because a run with the same keys and speed repeats
  // itself exactly.
  const std::string usual = traceOf("", {});
  const std::string fast = traceOf("", {"--speed", "200"});
  // If the two speeds gave the same trace, the comparisons below would pass without proving
  // anything, so the test stops here.
  ASSERT_NE(usual, fast);  // the pace shows in the game's own values
  EXPECT_EQ(traceOf("speed = 200\n", {}), fast);
  // 100 is the usual pace, yet giving it must still beat the file's 200. It may not be mistaken
  // for an option left out.
  EXPECT_EQ(traceOf("speed = 200\n", {"--speed", "100"}), usual);
  EXPECT_EQ(traceOf("speed = 50\n", {"--speed", "200"}), fast);
}

// The flash setting a run plays with shows in its recording's start: the
// file's no-flash = yes stands alone, and --flash undoes it.
TEST_F(CommandLineRunTest, TheFlashOptionUndoesTheFilesNoFlash) {
  // Adds a recording to the run and returns its text; the trace is dropped. Both calls use the
  // same file name, so each recording is read before the next run replaces it.
  auto recorded = [&](std::vector<std::string> args) {
    const std::string keys = path("run.keys");
    args.insert(args.end(), {"--record=" + keys});
    traceOf("no-flash = yes\n", std::move(args));
    return testing::slurp(keys);
  };
  // The recording holds the setting left after the file and the command line are combined: \f{1}
  // when the file's no-flash stands and \f{0} when --flash has overruled it.
  EXPECT_NE(recorded({}).find("\\f{1}"), std::string::npos);
  EXPECT_NE(recorded({"--flash"}).find("\\f{0}"), std::string::npos);
}

}  // namespace
}  // namespace grendara
