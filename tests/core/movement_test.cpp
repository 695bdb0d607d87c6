// The movement step: crosshair steps, edge crossings, the map's border, the
// landmark tests and the death screen.
#include "core/movement.h"

#include <gtest/gtest.h>

#include "core/program_start.h"
#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::TestGame;

struct MovementTest : testing::NewGameTest {
  Next move(const std::string& key) {
    s.key = key;
    return movementStep(t.game);
  }
};

TEST_F(MovementTest, CrosshairStepsScaleWithTheInterval) {
  struct Case {
    int interval;
    const char* key;
    int aimX, aimY;
  } cases[] = {
      {5, "4", 270, 75},  {5, "6", 370, 75}, {5, "8", 320, 50},
      {5, "2", 320, 100}, {0, "6", 320, 75}, {-1, "6", 310, 75},
      {-1, "8", 320, 80}, {5, "", 320, 75},  {5, "q", 320, 75},
  };
  for (const Case& c : cases) {
    s.aimX = 320;
    s.aimY = 75;
    s.interval = c.interval;
    move(c.key);
    EXPECT_EQ(s.aimX, c.aimX) << c.interval << " " << c.key;
    EXPECT_EQ(s.aimY, c.aimY) << c.interval << " " << c.key;
    EXPECT_EQ(s.mapX, 45);
    EXPECT_EQ(s.mapY, 27);
  }
}

TEST_F(MovementTest, ReachingAnEdgeExactlyCrossesOntoTheNextCell) {
  struct Case {
    const char* key;
    int presses, mapX, mapY;
  } cases[] = {{"6", 7, 46, 27}, {"4", 7, 44, 27}, {"8", 3, 45, 26}, {"2", 3, 45, 28}};
  for (const Case& c : cases) {
    startNewGame(t.game);
    for (int i = 1; i < c.presses; ++i) move(c.key);
    EXPECT_EQ(s.mapX, 45) << c.key << " one press short";
    EXPECT_EQ(s.mapY, 27) << c.key << " one press short";
    s.bearKind = 3;
    s.bearBX = 200;
    move(c.key);
    EXPECT_EQ(s.mapX, c.mapX) << c.key;
    EXPECT_EQ(s.mapY, c.mapY) << c.key;
    EXPECT_EQ(s.aimX, 320);
    EXPECT_EQ(s.aimY, 75);
    EXPECT_EQ(s.bearKind, 0);
    EXPECT_EQ(s.bearBX, -400);
  }
}

TEST_F(MovementTest, TheMapBorderHoldsAtEveryEdgeAndRepaints) {
  struct Case {
    int mapX, mapY;
    const char* key;
  } cases[] = {{1, 20, "4"}, {100, 20, "6"}, {50, 1, "8"}, {50, 49, "2"}, {1, 1, "8"}};
  for (const Case& c : cases) {
    s.mapX = c.mapX;
    s.mapY = c.mapY;
    s.aimX = 330;
    s.aimY = 70;
    s.interval = 50;  // one press reaches the edge
    t.platform.fillBox(0, 0, 639, 199, 4);
    EXPECT_EQ(move(c.key), Next::turnCycle);
    EXPECT_EQ(s.mapX, c.mapX) << c.key;
    EXPECT_EQ(s.mapY, c.mapY) << c.key;
    EXPECT_EQ(s.aimX, 320);
    EXPECT_EQ(s.aimY, 75);
    EXPECT_EQ(t.pixel(5, 5), 9);      // a freshly painted plain
    EXPECT_EQ(t.pixel(300, 170), 0);  // on a cleared screen
  }
}

TEST_F(MovementTest, HealthExactlyZeroEndsTheGameAndOneDoesNot) {
  s.health = 1;
  EXPECT_EQ(move(""), Next::turnCycle);
  s.health = 0;
  EXPECT_EQ(move(""), Next::deathScreen);
  s.health = -30;
  EXPECT_EQ(move("6"), Next::deathScreen);
}

TEST_F(MovementTest, TheDeathScreenIsYellowOnRedAndWaitsForEnter) {
  s.health = 0;
  // The script ends at the death screen's prompt.
  EXPECT_THROW(deathScreen(t.game), ProgramEnd);
  EXPECT_EQ(testing::textAt(t.platform.screen(), testing::testFonts(), 1, 1, 8), "YOU DIE!");
  const Framebuffer& fb = t.platform.screen();
  EXPECT_EQ(fb.displayColour(0), standardPalette()[4]);  // the background shows red
  bool yellow = false;
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 8; ++y) yellow |= fb.pixel(x, y) == 14;
  EXPECT_TRUE(yellow);
}

TEST_F(MovementTest, AfterTheDeathScreenTheStartMenuComesWithoutTheTitle) {
  s.health = 0;
  // Enter at the death screen; the next prompt is the menu's, where the script ends.
  t.keys("\n");
  EXPECT_THROW(deathScreen(t.game), ProgramEnd);
  EXPECT_EQ(t.platform.screen().mode().number, 9);
  EXPECT_EQ(testing::textAt(t.platform.screen(), testing::testFonts(), 5, 1, 8), "2---Exit");
  // Choosing to play leads to a new game.
  s.health = 0;
  t.keys("\n1\n");
  EXPECT_EQ(deathScreen(t.game), Next::startNewGame);
}

TEST(Death, TheMenusPlayChoiceStartsANewGameThatKeepsWhatSurvivesADeath) {
  TestGame t;
  GameState& s = t.s;
  startNewGame(t.game);
  s.health = 0;
  s.inSpace = 1;
  s.autoKillMode = 0;
  s.cooldownLeft = 3;
  s.bearAX = 99;
  s.bearEX = 77;
  s.bearPoints = 500;
  s.medikits = 2;
  s.mapX = 70;
  s.key = "";
  // Enter at the death screen, 1 at the menu; the new game's first turn then
  // finds the script used up.
  t.keys("\n1\n");
  EXPECT_THROW(runHandOffs(t.game, Next::movementStep), ProgramEnd);
  EXPECT_EQ(s.health, 100);
  EXPECT_EQ(s.bearPoints, 0);
  EXPECT_EQ(s.medikits, 10);
  EXPECT_EQ(s.mapX, 45);
  EXPECT_EQ(s.inSpace, 1);
  EXPECT_EQ(s.cooldownLeft, 3);
  EXPECT_EQ(s.bearAX, 99);
  EXPECT_EQ(s.bearEX, 77);
  EXPECT_EQ(t.platform.screen().mode().number, 8);
  EXPECT_EQ(t.platform.screen().displayColour(0), standardPalette()[0]);
}

}  // namespace
}  // namespace grendara
