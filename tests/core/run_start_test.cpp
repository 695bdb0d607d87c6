// Settling a run's start: the command line's word over the recording's, the
// recording's speed and flash setting over the settings file's, the real time
// of day only when no one names the clock, and a refusal when the command
// line asks for another game than the recording's.
#include "core/run_start.h"

#include <gtest/gtest.h>

namespace grendara {
namespace {

// Each test parses an argument list, hands the options to settleRun with the settings file's
// preferences, a recording's start and this time, and checks which kind of result comes back: a
// RunStart, compared value by value, or a refusal, compared as whole text. The time is passed in
// as a constant, so it can be compared exactly. It matches no clock in the tables, so a run
// starting at it took the real time of day.
constexpr double kNow = 43200.25;

// std::get throws when the parser returns anything but options, so a mistyped argument list fails
// here and is not taken for a refusal by settleRun.
RunOptions asked(const std::vector<std::string>& args) {
  return std::get<RunOptions>(parseCommandLine(args));
}

TEST(RunStart, EachChoiceComesFromTheFirstThatMakesIt) {
  Preferences file;
  file.speed = 250;
  file.noFlash = true;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    ScriptStart script;
    double clock;
    int speed;
    bool noFlash;
  } cases[] = {
      {"no one names the start: the real time and the file's", {}, {}, kNow, 250, true},
      {"a recording's start over the file's", {}, {36000, 150, false}, 36000, 150, false},
      {"the command line over the file's", {"--clock", "100", "--speed", "50"}, {}, 100, 50, true},
      {"the command line's --flash over the file's no-flash", {"--flash"}, {}, kNow, 250, false},
      {"the command line agreeing with a recording made with flashes",
       {"--flash"},
       {36000, 150, false},
       36000,
       150,
       false},
      {"the command line agreeing with the recording",
       {"--clock", "36000", "--speed", "150", "--no-flash"},
       {36000, 150, true},
       36000,
       150,
       true},
  };
  for (const Case& c : cases) {
    // Each setting is settled by itself: with --clock 100 --speed 50 and no recording, clock and
    // speed come from the options, while noFlash stays true from the file.
    const auto settled = settleRun(asked(c.args), file, c.script, kNow);
    ASSERT_TRUE(std::holds_alternative<RunStart>(settled)) << c.name;
    const RunStart& run = std::get<RunStart>(settled);
    EXPECT_EQ(run.clockAtStart, c.clock) << c.name;
    EXPECT_EQ(run.preferences.speed, c.speed) << c.name;
    EXPECT_EQ(run.preferences.noFlash, c.noFlash) << c.name;
    // A recording of this run names this very start.
    const ScriptStart named = run.escapes();
    EXPECT_EQ(named.clockAtStart, c.clock) << c.name;
    EXPECT_EQ(named.speed, c.speed) << c.name;
    EXPECT_EQ(named.noFlash, c.noFlash) << c.name;
  }
}

TEST(RunStart, ACommandLineAskingForAnotherGameThanTheRecordingsIsRefused) {
  // The half second must survive into the message, while the whole 50000 is printed without
  // decimals.
  const ScriptStart recorded{36000.5, 150, false};
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--keys", "run.keys", "--clock", "50000"},
       "run.keys starts the clock at 36000.5, not at 50000"},
      {{"--keys", "run.keys", "--speed", "100"}, "run.keys was played at --speed 150, not 100"},
      {{"--keys", "run.keys", "--no-flash"}, "run.keys was played without --no-flash"},
  };
  for (const Case& c : cases) {
    const auto settled = settleRun(asked(c.args), Preferences{}, recorded, kNow);
    const auto* why = std::get_if<std::string>(&settled);
    ASSERT_TRUE(why) << c.says;
    EXPECT_EQ(*why, c.says);
  }
}

TEST(RunStart, FlashesAskedForAgainstARecordingMadeWithoutAreRefused) {
  const ScriptStart recorded{36000.5, 150, true};
  const struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--keys", "run.keys", "--flash"}, "run.keys was played with --no-flash"},
      {{"--keys", "run.keys", "--no-flash", "--flash"}, "run.keys was played with --no-flash"},
  };
  for (const Case& c : cases) {
    // The last flash option counts: had --no-flash won in the second case, it would agree with the
    // recording and give a RunStart.
    const auto settled = settleRun(asked(c.args), Preferences{}, recorded, kNow);
    const auto* why = std::get_if<std::string>(&settled);
    ASSERT_TRUE(why) << c.says;
    EXPECT_EQ(*why, c.says);
  }
}

}  // namespace
}  // namespace grendara
