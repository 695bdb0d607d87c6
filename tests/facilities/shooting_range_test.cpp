// The shooting range: its scoring rings, the distances it accepts, the sight
// and its sway, the five shots, and what the visit leaves behind.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/movement.h"
#include "facilities/facilities.h"
#include "facilities/shooting_range_figures.h"
#include "game/sight_types.h"
#include "platform/colours.h"
#include "support/run_game.h"
#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using namespace colour;

TEST(RangeFigures, AShotScoresTheInnermostRingItLandsIn) {
  struct Case {
    int x, y, points;
  } cases[] = {
      {325, 100, 100}, {310, 95, 100}, {340, 105, 100},  // the centre, corners included
      {309, 95, 50},   {341, 105, 50}, {300, 90, 50},   {350, 110, 50}, {299, 90, 20},
      {285, 80, 20},   {365, 120, 20}, {284, 80, 10},   {250, 70, 10},  {400, 130, 10},
      {249, 70, 5},    {200, 50, 5},   {450, 150, 5},   {320, 150, 5},  {199, 50, 0},
      {451, 150, 0},   {320, 151, 0},  {320, 49, 0},    {-320, 100, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(range::shotPoints(c.x, c.y), c.points) << "(" << c.x << "," << c.y << ")";
}

TEST(RangeFigures, OneToTwoHundredMetresAreAccepted) {
  struct Case {
    int distance;
    bool accepted;
  } cases[] = {{-5, false}, {0, false}, {1, true}, {50, true}, {200, true}, {201, false}};
  for (const Case& c : cases) EXPECT_EQ(range::acceptedDistance(c.distance), c.accepted);
}

TEST(RangeFigures, TheKeyWaitShortensWithDistance) {
  EXPECT_EQ(range::waitLimit(1), 9990);
  EXPECT_EQ(range::waitLimit(100), 9000);
  EXPECT_EQ(range::waitLimit(200), 8000);
}

TEST(RangeFigures, ABetterSightNarrowsTheSway) {
  struct Case {
    int distance, sightType, span;
  } cases[] = {{1, sight::kOpen, 1},
               {200, sight::kOpen, 200},
               {10, sight::kScope, 0},
               {200, sight::kScope, 190},
               {20, sight::kLaser, 0},
               {10, sight::kLaser, -10},
               // A sight type a saved game gave: 10 x 3300 wraps to -32536.
               {100, 3300, -32900 + 65536}};
  for (const Case& c : cases)
    EXPECT_EQ(range::swaySpan(c.distance, c.sightType), c.span) << c.distance << " m";
}

TEST(RangeFigures, TheSwayReachesAQuarterOfTheSpanSidewaysAndAnEighthUpOrDown) {
  // Just below 1, the largest value the random generator gives.
  const float top = 0.99999f;
  struct Case {
    float r;
    int span, dx, dy;
  } cases[] = {
      {0, 0, 0, 0},       {top, 0, 0, 0},      // the laser at 20 m never moves
      {0, 1, 0, 0},       {top, 1, 0, 0},      // -0.25 and -0.125: no move at 1 m
      {0, 200, -50, -25}, {top, 200, 49, 24},  // the open sight at 200 m
      {0.5f, 200, 0, 0},  {0, 190, -48, -24},  // -47.5 rounds to the even -48
      {0, -10, 2, 1},                          // 2.5 and 1.25
      {0.1f, -10, 2, 0},                       // 1.5 and 0.25
      {0.5f, -10, 0, -1},                      // -0.5 and -0.75
      {top, -10, -2, -2},                      // -2.5 and -1.75
  };
  for (const Case& c : cases) {
    EXPECT_EQ(range::swayX(c.r, c.span), c.dx) << c.r << " of " << c.span;
    EXPECT_EQ(range::swayY(c.r, c.span), c.dy) << c.r << " of " << c.span;
  }
}

// A pixel and the colour a correct drawing leaves there.
struct Spot {
  int x, y, colour;
};

// Counts the beeps of a refused distance.
class BeepingBackend final : public HeadlessBackend {
 public:
  int beeps = 0;
  void beep() override { ++beeps; }
};

// A new game with the player just walked onto the range's cell (48,30).
struct RangeTest : ::testing::Test {
  BeepingBackend backend;
  ConsolePlatform platform{backend, testing::testFonts(), kPacing};
  Game game{platform};
  GameState& s = game.state;

  void SetUp() override {
    platform.clock().setStart(36000);
    platform.setKeyScript(KeyScript{});
    startNewGame(game);
    s.mapX = 48;
    s.mapY = 30;
  }
  // Runs the visit until the keys run out, leaving the screen as the player saw it then.
  void visitUntilKeysRunOut(std::string_view keys) {
    platform.setKeyScript(testing::script(keys));
    EXPECT_THROW((void)visitShootingRange(game), ProgramEnd);
  }
  std::string text(int row, int column, int length) const {
    return testing::textAt(platform.screen(), testing::testFonts(), row, column, length);
  }
  int pixel(int x, int y) const { return platform.screen().pixel(x, y); }
  // Pixels of `colour` in (x1, y1)-(x2, y2), corners included.
  int count(int colour, int x1, int y1, int x2, int y2) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += pixel(x, y) == colour ? 1 : 0;
    return n;
  }
  // The smallest box holding every pixel of `colour` on the screen.
  struct Extent {
    int left = 640, top = 200, right = -1, bottom = -1;
  };
  Extent extent(int colour) const {
    Extent e;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 640; ++x) {
        if (pixel(x, y) != colour) continue;
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.top = std::min(e.top, y);
        e.bottom = std::max(e.bottom, y);
      }
    return e;
  }
};

std::string fiveShots(const std::string& eachShot) {
  return testing::repeat(eachShot, 5);
}

TEST_F(RangeTest, TheWelcomeListsTheLevelsAndAsksForTheDistance) {
  visitUntilKeysRunOut("");
  const char* lines[] = {"GRSR",
                         "Grendara Shooting Range:",
                         "1-9 meters-> Begginer",
                         "10-49 meters-> Intermediate",
                         "50-99 meters-> Advanced",
                         "100+ meters-> Professional Sniper",
                         "How many meters?"};
  for (int row = 1; row <= 7; ++row) {
    const std::string line = lines[row - 1];
    EXPECT_EQ(text(row, 1, static_cast<int>(line.size())), line);
  }
}

TEST_F(RangeTest, RefusedDistancesBeepAndAskAgainUntilOneIsAccepted) {
  // Five shots at once, all from the start position on the outer ring's bottom
  // edge; the result line shows the distance finally taken.
  struct Case {
    const char* answers;
    int beeps;
    const char* result;
  } cases[] = {
      {"1\n", 0, " 25 points from  1 meters"},
      {"200\n", 0, " 25 points from  200 meters"},
      {"0\n1\n", 1, " 25 points from  1 meters"},
      {"201\n200\n", 1, " 25 points from  200 meters"},
      {"-5\n0\n201\n37\n", 3, " 25 points from  37 meters"},
  };
  for (const Case& c : cases) {
    SetUp();
    backend.beeps = 0;
    visitUntilKeysRunOut(std::string(c.answers) + fiveShots(" "));
    EXPECT_EQ(backend.beeps, c.beeps) << c.answers;
    const std::string result = c.result;
    EXPECT_EQ(text(1, 1, static_cast<int>(result.size()) + 1), result + " ") << c.answers;
  }
}

TEST_F(RangeTest, SightKeysStepFiveAndAShotScoresWhereTheSightIs) {
  // Without sway (the laser at 20 m, the scope at 10 m, the open sight at 1 m)
  // every shot lands exactly where the keys put it; each shot starts again at (320,150).
  struct Case {
    int sightType;
    const char* distance;
    std::string shots;
    int score;
  } cases[] = {
      {sight::kLaser, "20", fiveShots("8888888888 "), 500},  // (320,100): the centre
      {sight::kScope, "10", fiveShots("8888888888 "), 500},
      {sight::kOpen, "1", fiveShots("8888888888 "), 500},
      {sight::kLaser, "20", fiveShots("8888 "), 50},  // (320,130): the second ring's bottom edge
      // (320,150) 5, (320,100) 100, (320,155) 0, (320,110) 50, (295,130) 10
      {sight::kLaser, "20", " 8888888888 2 88888888 444448888 ", 165},
      // Other keys leave the sight where it is.
      {sight::kLaser, "20", fiveShots("q8888888888x5 "), 500},
      // Far to the east and west, off the target.
      {sight::kLaser, "20", fiveShots(testing::repeat("6", 27) + " "), 0},
      {sight::kLaser, "20", fiveShots(testing::repeat("4", 24) + " "), 25},
  };
  for (const Case& c : cases) {
    SetUp();
    s.sightType = c.sightType;
    visitUntilKeysRunOut(c.distance + std::string("\n") + c.shots);
    const std::string result =
        " " + std::to_string(c.score) + " points from  " + c.distance + " meters";
    EXPECT_EQ(text(1, 1, static_cast<int>(result.size()) + 1), result + " ") << c.shots;
  }
}

TEST_F(RangeTest, TheFrameShowsScoreDistanceLegendTargetAndSight) {
  s.sightType = sight::kLaser;
  // One shot on the centre, then the second shot's first frame.
  visitUntilKeysRunOut("20\n8888888888 ");
  EXPECT_EQ(text(1, 1, 11), " 100 points");
  EXPECT_EQ(text(2, 1, 11), " 20 meters:");
  EXPECT_EQ(text(3, 1, 4), "    ");
  // From the second frame on the score is in the legend's last colour.
  EXPECT_GT(count(lightRed, 0, 0, 87, 7), 0);
  EXPECT_EQ(count(white, 0, 0, 87, 7), 0);
  // The legend, rows 4 to 8: each ring's points in that ring's colour.
  const char* legend[] = {"5  ", "10 ", "20 ", "50 ", "100"};
  for (int i = 0; i < 5; ++i) {
    const int top = (3 + i) * 8;
    EXPECT_EQ(text(4 + i, 1, 3), legend[i]);
    const int colour = range::kRings[i].colour;
    EXPECT_GT(count(colour, 0, top, 23, top + 7), 0) << legend[i];
    EXPECT_EQ(count(colour, 0, top, 23, top + 7) + count(black, 0, top, 23, top + 7), 24 * 8)
        << legend[i] << " is in one colour";
  }
  // The rings, each just inside its corner, and the laser sight at the start position.
  const Spot spots[] = {{200, 50, white},     {199, 50, black},   {250, 70, blue},
                        {285, 80, yellow},    {300, 90, magenta}, {310, 95, lightRed},
                        {340, 105, lightRed}, {320, 150, yellow}, {323, 150, red},
                        {320, 153, black}};
  for (const Spot& spot : spots)
    EXPECT_EQ(pixel(spot.x, spot.y), spot.colour) << "(" << spot.x << "," << spot.y << ")";
}

TEST_F(RangeTest, TheFirstFrameIsInWhiteText) {
  visitUntilKeysRunOut("20\n");
  EXPECT_EQ(text(1, 1, 9), " 0 points");
  EXPECT_GT(count(white, 0, 0, 71, 7), 0);
  EXPECT_EQ(count(lightRed, 0, 0, 71, 7), 0);
}

TEST_F(RangeTest, EachSightIsDrawnAroundTheStartPosition) {
  struct Case {
    int sightType;
    Spot spots[4];
  };
  const Case cases[] = {
      // The open sight: a circle of radius 75, 31 pixels high at this aspect.
      {sight::kOpen,
       {{395, 150, lightMagenta},
        {245, 150, lightMagenta},
        {320, 119, lightMagenta},
        {320, 150, white}}},
      // The scope: a circle of radius 20 and a cross of 41 by 15 pixels.
      {sight::kScope,
       {{340, 150, lightMagenta},
        {330, 150, lightMagenta},
        {320, 157, lightMagenta},
        {320, 143, lightMagenta}}},
      // The laser: red rings of radius 3 to 1 around a yellow dot.
      {sight::kLaser, {{320, 150, yellow}, {323, 150, red}, {317, 150, red}, {324, 150, white}}},
  };
  for (const Case& c : cases) {
    SetUp();
    s.sightType = c.sightType;
    visitUntilKeysRunOut("20\n");
    for (const Spot& spot : c.spots)
      EXPECT_EQ(pixel(spot.x, spot.y), spot.colour)
          << "sight " << c.sightType << " at (" << spot.x << "," << spot.y << ")";
  }
}

TEST_F(RangeTest, AMovedSightIsErasedFromWhereItWas) {
  // Without sway every step leaves exactly one sight on the screen, 5 pixels on.
  struct Case {
    int sightType;
    const char* keys;
    int colour;
    Extent sight;
  } cases[] = {
      {sight::kOpen, "1\n6", lightMagenta, {250, 119, 400, 181}},
      {sight::kOpen, "1\n88", lightMagenta, {245, 109, 395, 171}},
      {sight::kScope, "10\n6666", lightMagenta, {320, 142, 360, 158}},
      {sight::kScope, "10\n2", lightMagenta, {300, 147, 340, 163}},
      // The laser's rings at (320,160), below the target where nothing repaints.
      {sight::kLaser, "20\n22", red, {317, 159, 323, 161}},
  };
  for (const Case& c : cases) {
    SetUp();
    s.sightType = c.sightType;
    visitUntilKeysRunOut(c.keys);
    const Extent e = extent(c.colour);
    EXPECT_EQ(e.left, c.sight.left) << c.keys;
    EXPECT_EQ(e.top, c.sight.top) << c.keys;
    EXPECT_EQ(e.right, c.sight.right) << c.keys;
    EXPECT_EQ(e.bottom, c.sight.bottom) << c.keys;
  }
}

TEST_F(RangeTest, AWaitThatRunsOutSwaysTheSight) {
  // At 200 m the wait gives up after 8001 empty polls; the scope's span is 190.
  s.sightType = sight::kScope;
  visitUntilKeysRunOut("200\n\\p{8000}");
  const Extent still = extent(lightMagenta);
  EXPECT_EQ(still.left, 300);
  EXPECT_EQ(still.top, 142);

  SetUp();
  s.sightType = sight::kScope;
  visitUntilKeysRunOut("200\n\\p{8001}");
  const Extent swayed = extent(lightMagenta);
  EXPECT_EQ(swayed.right - swayed.left, 40) << "one whole scope";
  EXPECT_EQ(swayed.bottom - swayed.top, 16);
  const int dx = swayed.left + 20 - 320, dy = swayed.top + 8 - 150;
  EXPECT_TRUE(dx != 0 || dy != 0);
  EXPECT_LE(std::abs(dx), 48);
  EXPECT_LE(std::abs(dy), 24);
}

TEST_F(RangeTest, TheRangePaysNothingAndLeavesThePlayerOneColumnWest) {
  s.bearPoints = 123;
  s.health = 60;
  s.ammo = 3;
  s.sightType = sight::kLaser;
  platform.setScreenMode(9);
  platform.setKeyScript(testing::script("20\n" + fiveShots("8888888888 ") + "\n"));
  EXPECT_EQ(visitShootingRange(game), AfterVisit::backToMovement);
  EXPECT_EQ(s.bearPoints, 123);
  EXPECT_EQ(s.health, 60);
  EXPECT_EQ(s.ammo, 3);
  EXPECT_EQ(s.sightType, sight::kLaser);
  EXPECT_EQ(s.mapX, 47);
  EXPECT_EQ(s.mapY, 30);
  // Back in the play mode, with the plain landscape of (47,30) on a cleared screen.
  EXPECT_EQ(platform.screen().mode().number, 8);
  EXPECT_EQ(pixel(5, 5), lightBlue);
  EXPECT_EQ(pixel(5, 140), darkGrey);
  EXPECT_EQ(pixel(5, 5 + 8 * 2), lightBlue) << "no result line left";
  EXPECT_EQ(pixel(320, 100), lightBlue) << "no target left";
}

TEST_F(RangeTest, WalkingOntoTheRangeRunsItAndTheTurnGoesOnFromTheCellWest) {
  s.mapX = 47;
  s.interval = 50;
  s.key = "6";
  platform.setKeyScript(testing::script("20\n" + fiveShots(" ") + "\n"));
  EXPECT_EQ(movementStep(game), Next::turnCycle);
  EXPECT_EQ(s.mapX, 47);
  EXPECT_EQ(s.mapY, 30);
  EXPECT_EQ(s.aimX, 320);
}

TEST(RangeRun, TheRangeFromTheStartCellAndBack) {
  // From (45,27) south along column 45 to (45,30), then east over (46,30) and
  // (47,30) onto the range at (48,30): no other landmark on the way. The bears
  // are kept harmless so the walk cannot end in a death.
  const auto run = testing::runGame(testing::kToPlay +
                                    "~juice\nf222666"
                                    "20\n" +
                                    fiveShots(" ") + "\n\\i");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string state = testing::slurp(run.state());
  EXPECT_EQ(testing::jsonNumber(state, "mapX"), 47);
  EXPECT_EQ(testing::jsonNumber(state, "mapY"), 30);
  EXPECT_EQ(testing::jsonNumber(state, "bearPoints"), 0);
  EXPECT_EQ(testing::jsonNumber(state, "ammo"), 7);
  const auto pic = testing::readPicture(run.shot());
  using Rgb3 = std::array<std::uint8_t, 3>;
  EXPECT_EQ(pic.at(5, 5), (Rgb3{0x55, 0x55, 0xFF}));    // the plain's sky
  EXPECT_EQ(pic.at(5, 140), (Rgb3{0x55, 0x55, 0x55}));  // and its ground
}

}  // namespace
}  // namespace grendara
