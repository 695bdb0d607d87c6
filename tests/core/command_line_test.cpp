// The command line: its options, what a bad one says, and how the
// preferences it gives win over the settings file's.
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/run_game.h"
#include "support/temp_dir.h"

namespace grendara {
namespace {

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
    ASSERT_TRUE(error) << c.says;
    EXPECT_EQ(error->message, c.says);
    EXPECT_EQ(error->message.find('\n'), std::string::npos);
  }
}

TEST(CommandLine, TheHelpListsEveryOptionOnALineOfItsOwn) {
  const std::string help = usageText();
  for (const char* option :
       {"--headless", "--keys FILE", "--clock SECONDS", "--dump-state FILE", "--screenshot FILE",
        "--trace FILE", "--trace-limit N", "--speed PERCENT", "--fullscreen", "--mute",
        "--soundfont FILE", "--volume PERCENT", "--no-flash", "--scale HOW", "--window-size WxH",
        "--record FILE", "--help", "--version"})
    EXPECT_NE(help.find("\n  " + std::string(option) + " "), std::string::npos) << option;
}

TEST(CommandLine, EachOptionGivenWinsOverTheSettingsFile) {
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
  EXPECT_EQ(withCommandLine(file, given), expected);
}

// The real program: the settings file's speed paces a headless run, and the
// command line's wins over it.
class CommandLineRunTest : public testing::TempDirTest {
 protected:
  std::string traceOf(const std::string& settings, std::vector<std::string> args) {
    std::filesystem::create_directories(path("config/grendara"));
    std::ofstream(path("config/grendara/settings")) << settings;
    const auto run = testing::runGame(testing::kToPlay + "\\i\\i\\i6\\i\\i", std::move(args), true,
                                      nullptr, {"XDG_CONFIG_HOME=" + path("config")});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    return testing::slurp(run.trace());
  }
};

TEST_F(CommandLineRunTest, TheFilesSpeedPacesTheGameAndTheCommandLinesWins) {
  const std::string usual = traceOf("", {});
  const std::string fast = traceOf("", {"--speed", "200"});
  ASSERT_NE(usual, fast);  // the pace shows in the game's own values
  EXPECT_EQ(traceOf("speed = 200\n", {}), fast);
  EXPECT_EQ(traceOf("speed = 200\n", {"--speed", "100"}), usual);
  EXPECT_EQ(traceOf("speed = 50\n", {"--speed", "200"}), fast);
}

}  // namespace
}  // namespace grendara
