// Walking the map from key scripts, as a player would: crossings, the map's
// border, the interval keys, the cooldown after a shot and the quit question.
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/run_game.h"

namespace grendara {
namespace {

using testing::jsonNumber;
using testing::kToPlay;
using testing::readPicture;
using testing::repeat;
using testing::runGame;
using testing::slurp;

// Each case is a test of its own, so that they run side by side.
struct WalkCase {
  const char* what;
  std::string keys;
  int mapX, mapY, aimX, aimY, interval;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.what;
}

class KeyScriptsMoveThePlayer : public ::testing::TestWithParam<WalkCase> {};

TEST_P(KeyScriptsMoveThePlayer, OverTheMap) {
  const WalkCase& c = GetParam();
  const auto run = runGame(kToPlay + c.keys);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string state = slurp(run.state());
  EXPECT_EQ(jsonNumber(state, "mapX"), c.mapX);
  EXPECT_EQ(jsonNumber(state, "mapY"), c.mapY);
  EXPECT_EQ(jsonNumber(state, "aimX"), c.aimX);
  EXPECT_EQ(jsonNumber(state, "aimY"), c.aimY);
  EXPECT_EQ(jsonNumber(state, "interval"), c.interval);
}

INSTANTIATE_TEST_SUITE_P(
    Walk, KeyScriptsMoveThePlayer,
    ::testing::Values(
        WalkCase{"six presses of 6 stay on the cell", repeat("6", 6), 45, 27, 620, 75, 5},
        WalkCase{"the seventh crosses east", repeat("6", 7), 46, 27, 320, 75, 5},
        WalkCase{"seven of 4 cross west", repeat("4", 7), 44, 27, 320, 75, 5},
        WalkCase{"three of 8 cross north", repeat("8", 3), 45, 26, 320, 75, 5},
        WalkCase{"three of 2 cross south", repeat("2", 3), 45, 28, 320, 75, 5},
        // Along row 28, clear of the landmarks of row 27.
        WalkCase{"the west border holds", "~juice\nf2" + repeat("4", 60), 1, 28, 320, 75, 50},
        WalkCase{"the east border holds", "~juice\nf2" + repeat("6", 70), 100, 28, 320, 75, 50},
        WalkCase{"the north border holds", "~juice\nf" + repeat("8", 40), 45, 1, 320, 75, 50},
        WalkCase{"the south border holds", "~juice\nf" + repeat("2", 30), 45, 49, 320, 75, 50},
        WalkCase{"interval 0 does not move", repeat("<", 5) + "66", 45, 27, 320, 75, 0},
        WalkCase{"a negative interval moves the other way", repeat("<", 6) + "66", 45, 27, 300, 75,
                 -1},
        WalkCase{"f toggles 50 and back", "fff", 45, 27, 320, 75, 50},
        WalkCase{"greater-than has no upper bound", repeat(">", 60), 45, 27, 320, 75, 65}),
    testing::ByWhat{});

TEST(Walk, TheCooldownSwallowsExactlyFireDelayTurnsOfKeys) {
  // The shot itself reads one key ("\p": none) for the movement step; then
  // five turns' keys are swallowed and the sixth is handled.
  struct Case {
    int presses;
    int interval;
  } cases[] = {{5, 5}, {6, 50}};
  for (const Case& c : cases) {
    const auto run = runGame(kToPlay + " \\p" + repeat("f", c.presses));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string state = slurp(run.state());
    EXPECT_EQ(jsonNumber(state, "interval"), c.interval) << c.presses;
    EXPECT_EQ(jsonNumber(state, "ammo"), 6);
    EXPECT_EQ(jsonNumber(state, "cooldownLeft"), 0);
  }
}

TEST(Walk, QuittingWithYEndsTheProgramAfterTheCredits) {
  const auto run = runGame(kToPlay + "xy\n\n66");
  EXPECT_EQ(run.status, 0) << run.errors;
  const std::string state = slurp(run.state());
  EXPECT_NE(state.find("\"quitAnswer\":\"y\""), std::string::npos);
  EXPECT_EQ(jsonNumber(state, "aimX"), 320);  // the 6s after it were never read
  const auto pic = readPicture(run.shot());
  using Rgb3 = std::array<std::uint8_t, 3>;
  EXPECT_EQ(pic.at(5, 5), (Rgb3{0, 0, 0}));  // the credits screen, not the scene
}

TEST(Walk, AnyOtherAnswerComesBackToAFreshlyPaintedScene) {
  const auto run = runGame(kToPlay + "\\i\\i\\ixyes\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto pic = readPicture(run.shot());
  // One ring only: the three earlier turns' sights were painted over.
  using Rgb3 = std::array<std::uint8_t, 3>;
  int white = 0;
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 640; ++x) white += pic.at(x, y) == Rgb3{0xFF, 0xFF, 0xFF};
  EXPECT_GT(white, 100);
  EXPECT_LT(white, 600);
  EXPECT_EQ(pic.at(5, 5), (Rgb3{0x55, 0x55, 0xFF}));
  EXPECT_NE(slurp(run.state()).find("\"quitAnswer\":\"yes\""), std::string::npos);
}

}  // namespace
}  // namespace grendara
