// The program run headless from a key script: what it leaves behind, that it
// repeats bit for bit, and how it refuses bad command lines and scripts.
#include <fcntl.h>
#include <gtest/gtest.h>

#include "support/run_game.h"

namespace grendara {
namespace {

using testing::jsonNumber;
using testing::kToPlay;
using testing::readPicture;
using testing::runGame;
using testing::slurp;

using Rgb3 = std::array<std::uint8_t, 3>;
constexpr Rgb3 kLightBlue{0x55, 0x55, 0xFF}, kDarkGrey{0x55, 0x55, 0x55}, kWhite{0xFF, 0xFF, 0xFF},
    kLightGrey{0xAA, 0xAA, 0xAA}, kBlack{0, 0, 0};

TEST(HeadlessRun, ThreeIdleTurnsShowThePlainSceneWithDiscSightAndStatus) {
  const auto run = runGame(kToPlay + "\\i\\i\\i");
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto pic = readPicture(run.shot());
  ASSERT_EQ(pic.width, 640);
  ASSERT_EQ(pic.height, 200);
  EXPECT_EQ(pic.at(5, 5), kLightBlue);     // the sky band, y 0-129
  EXPECT_EQ(pic.at(5, 135), kDarkGrey);    // the ground band, y 130-149
  EXPECT_EQ(pic.at(620, 25), kDarkGrey);   // the reload disc
  EXPECT_EQ(pic.at(320, 75), kLightGrey);  // the open sight's dot
  // Some of the ring is white, and the status lines are white on black.
  int white = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 640; ++x) white += pic.at(x, y) == kWhite;
  EXPECT_GT(white, 200);
  int statusInk = 0;
  for (int y = 152; y < 184; ++y)
    for (int x = 152; x < 300; ++x) statusInk += pic.at(x, y) == kWhite;
  EXPECT_GT(statusInk, 100);
  EXPECT_EQ(pic.at(5, 190), kBlack);

  const std::string state = slurp(run.state());
  struct Field {
    const char* name;
    double value;
  } fields[] = {{"mapX", 45},      {"mapY", 27},     {"aimX", 320},      {"aimY", 75},
                {"interval", 5},   {"health", 100},  {"armor", 100},     {"medikits", 10},
                {"bearPoints", 0}, {"gunPower", 4},  {"hitOddsBase", 8}, {"fireDelay", 5},
                {"clipSize", 7},   {"ammo", 7},      {"bombStock", 5},   {"attackOdds", 8},
                {"bearKind", 0},   {"sightType", 0}, {"waitCount", 0},   {"inSpace", 0}};
  for (const Field& f : fields) EXPECT_EQ(jsonNumber(state, f.name), f.value) << f.name;
  EXPECT_NE(state.find("\"key\":\"\""), std::string::npos);
  EXPECT_NE(state.find("\"loadAnswer\":\"\""), std::string::npos);
}

TEST(HeadlessRun, TheSameRunTwiceGivesIdenticalFiles) {
  const auto first = runGame(kToPlay + "\\i\\p{40}\\i");
  const auto second = runGame(kToPlay + "\\i\\p{40}\\i");
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(second.status, 0);
  EXPECT_EQ(slurp(first.shot()), slurp(second.shot()));
  EXPECT_EQ(slurp(first.state()), slurp(second.state()));
  EXPECT_EQ(slurp(first.trace()), slurp(second.trace()));
}

TEST(HeadlessRun, WithNoFlashTheSameGameIsPlayedAndLeftBehind) {
  // In space a mutant bear comes out and bites; the ion cannon's plasma
  // shots flash longer. Only the picture during each flash may differ.
  const std::string keys = kToPlay + "~skyway\n~ion cannon fire\n" + testing::repeat(" \\i", 6);
  const auto flash = runGame(keys);
  const auto framed = runGame(keys, {"--no-flash"});
  ASSERT_EQ(flash.status, 0) << flash.errors;
  ASSERT_EQ(framed.status, 0) << framed.errors;
  const std::string state = slurp(flash.state());
  EXPECT_LT(jsonNumber(state, "health"), 100);  // bitten
  EXPECT_LT(jsonNumber(state, "ammo"), 12);     // and shot
  EXPECT_EQ(slurp(framed.state()), state);
  EXPECT_EQ(slurp(framed.trace()), slurp(flash.trace()));
  // The last picture comes after the last flash: byte for byte the same.
  EXPECT_TRUE(slurp(framed.shot()) == slurp(flash.shot())) << "the screenshots differ";
}

TEST(HeadlessRun, TheTraceHasOneLinePerTurnBeforeItsKeyWait) {
  const auto run = runGame(kToPlay + "\\iab");
  ASSERT_EQ(run.status, 0) << run.errors;
  std::istringstream lines(slurp(run.trace()));
  std::vector<std::string> turns;
  for (std::string line; std::getline(lines, line);) turns.push_back(line);
  // Three keys' worth of turns, and the fourth that found the script used up.
  ASSERT_EQ(turns.size(), 4u);
  for (std::size_t i = 0; i < turns.size(); ++i) {
    EXPECT_EQ(turns[i].rfind("{\"turn\":" + std::to_string(i + 1) + ",", 0), 0u) << turns[i];
    EXPECT_NE(turns[i].find("\"mapX\":45"), std::string::npos);
  }
  // Each line shows the key of the turn before: the trace comes before the wait.
  EXPECT_NE(turns[2].find("\"key\":\"a\""), std::string::npos);
  EXPECT_NE(turns[3].find("\"key\":\"b\""), std::string::npos);
}

TEST(HeadlessRun, TheTraceLimitKeepsTheFirstTurnsOnly) {
  const auto run = runGame(kToPlay + "\\i\\i\\i\\i", {"--trace-limit", "2"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string trace = slurp(run.trace());
  EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), 2);
  EXPECT_EQ(trace.rfind("{\"turn\":1,", 0), 0u);
}

TEST(HeadlessRun, WithoutAKeyScriptTheRunEndsAtTheFirstKeyRead) {
  const auto run = runGame("", {"--headless", "--clock", "100"}, false);
  EXPECT_EQ(run.status, 0) << run.errors;
}

TEST(HeadlessRun, BadCommandLinesAndScriptsExitWithStatusTwo) {
  struct Case {
    std::string keys;
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {"ab\\q", {}, "line 1, column 3"},
      {"", {"--bogus"}, "unknown option '--bogus'"},
      {"", {"--speed", "0"}, "--speed"},
      {"", {"--trace-limit", "-1"}, "--trace-limit"},
      {"", {"--clock", "noon"}, "--clock"},
      {"", {"--volume", "101"}, "--volume"},
      {"", {"--soundfont"}, "--soundfont needs a value"},
  };
  for (const Case& c : cases) {
    const auto run = runGame(c.keys, c.args);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  }
}

TEST(HeadlessRun, WithoutADisplayTheWindowRefusesClearly) {
  const auto run = runGame("", {"--clock", "100"}, false, "");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find("headless"), std::string::npos) << run.errors;
}

}  // namespace
}  // namespace grendara
