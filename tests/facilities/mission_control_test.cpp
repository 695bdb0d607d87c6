// Mission Control and space travel: the refusal without the Super Key, the
// space question with it, and the landmarks that stay shut in space.
#include <gtest/gtest.h>

#include "core/movement.h"
#include "facilities/facilities.h"
#include "platform/colours.h"
#include "support/pixel_count.h"
#include "support/run_game.h"
#include "support/screen_text.h"
#include "support/test_platform.h"
#include "world/regions.h"

namespace grendara {
namespace {

using namespace colour;

constexpr const char* kWelcome = "Welcome to Mission Control.";
constexpr const char* kRefusal = "Sorry, you need a SUPER KEY to gain access to this facility.";
constexpr const char* kQuestion = "Would you like to enter space? (Y/N)  ";

struct MissionControlTest : testing::NewGameTest {
  std::string text(int row, int column, int length) const {
    return testing::textAt(t.platform.screen(), testing::testFonts(), row, column, length);
  }
  std::string line(int row, const std::string& expected) const {
    return text(row, 1, static_cast<int>(expected.size()));
  }
  // One press of "4" at interval 50 walks from (43,27) west onto Mission Control.
  Next walkOn() {
    s.mapX = 43;
    s.mapY = 27;
    s.interval = 50;
    s.key = "4";
    return movementStep(t.game);
  }
  Next stay() {
    s.key = "";
    return movementStep(t.game);
  }
};

TEST_F(MissionControlTest, WithoutTheSuperKeyTheRefusalEndsTheTurnAndComesBackEveryTurn) {
  t.keys("");  // no question may be asked
  EXPECT_EQ(walkOn(), Next::turnCycle);
  EXPECT_EQ(s.mapX, 42);
  EXPECT_EQ(s.mapY, 27);
  EXPECT_EQ(s.inSpace, 0);
  EXPECT_EQ(line(1, kWelcome), kWelcome);
  EXPECT_EQ(text(2, 1, 10), std::string(10, ' '));
  EXPECT_EQ(line(3, kRefusal), kRefusal);
  EXPECT_EQ(t.pixel(5, 140), black) << "the scene is not repainted";

  // Whatever the turn drew meanwhile, standing there shows the refusal again.
  t.platform.fillBox(0, 0, 639, 199, red);
  EXPECT_EQ(stay(), Next::turnCycle);
  EXPECT_EQ(line(3, kRefusal), kRefusal);
  // Straight to the next turn: not even the death check runs.
  s.health = 0;
  EXPECT_EQ(stay(), Next::turnCycle);
  s.health = 100;

  // Crossing an edge is the way out.
  s.key = "6";
  EXPECT_EQ(movementStep(t.game), Next::turnCycle);
  EXPECT_EQ(s.mapX, 43);
  EXPECT_EQ(t.pixel(5, 5), lightBlue);
}

TEST_F(MissionControlTest, WithTheSuperKeyOnlyYEntersSpaceAndEveryAnswerStepsTwoEast) {
  struct Case {
    const char* answer;
    int inSpace;
  } cases[] = {{"y", 1}, {"Y", 1}, {"yes", 0}, {"n", 0}, {"", 0}, {" y", 0}};
  for (const Case& c : cases) {
    startNewGame(t.game);
    s.inSpace = 0;  // a new game keeps the last one's
    s.hasSuperKey = 1;
    s.mapX = 42;
    t.keys(std::string(c.answer) + "\n");
    EXPECT_EQ(visitMissionControl(t.game), AfterVisit::backToMovement) << c.answer;
    EXPECT_EQ(s.inSpace, c.inSpace) << c.answer;
    EXPECT_EQ(s.spaceAnswer, c.answer);
    EXPECT_EQ(s.mapX, 44) << c.answer;
    EXPECT_EQ(s.mapY, 27);
  }
}

TEST_F(MissionControlTest, InSpaceTheStarsComeOutOverTheGreetingAndTheAnswer) {
  s.hasSuperKey = 1;
  s.mapX = 42;
  t.keys("y\n");
  EXPECT_EQ(visitMissionControl(t.game), AfterVisit::backToMovement);

  // The same lines on a fresh screen: every pixel of their ink is still there.
  testing::TestGame reference;
  reference.platform.printText(kWelcome, Ending::newline);
  reference.platform.printText("", Ending::newline);
  reference.platform.printText(std::string(kQuestion) + "y", Ending::newline);
  int ink = 0, lost = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 640; ++x) {
      if (reference.pixel(x, y) != white) continue;
      ++ink;
      lost += t.pixel(x, y) != white;
    }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(lost, 0);
  // Stars only: no landscape colour anywhere in the view, and at most 100 white points below the
  // text.
  EXPECT_EQ(testing::countOther(t, {black, white}, 0, 0, 639, 149), 0);
  const int stars = testing::countColour(t, white, 0, 24, 639, 149);
  EXPECT_GT(stars, 0);
  EXPECT_LE(stars, 100);
}

TEST_F(MissionControlTest, OnTheGroundTheLandscapeOfTheCellEastCoversTheText) {
  s.hasSuperKey = 1;
  s.mapX = 42;
  t.keys("n\n");
  EXPECT_EQ(visitMissionControl(t.game), AfterVisit::backToMovement);
  EXPECT_EQ(testing::countColour(t, white, 0, 0, 639, 23), 0);
  EXPECT_EQ(t.pixel(5, 5), lightBlue);
  EXPECT_EQ(t.pixel(5, 140), darkGrey);
}

TEST_F(MissionControlTest, WithTheSuperKeyTheStepGoesOnToTheDeathCheck) {
  struct Case {
    const char* answer;
    int health;
    Next next;
    int inSpace;
  } cases[] = {{"y\n", 100, Next::turnCycle, 1},
               {"n\n", 100, Next::turnCycle, 0},
               {"y\n", 0, Next::deathScreen, 1}};
  for (const Case& c : cases) {
    startNewGame(t.game);
    s.inSpace = 0;  // a new game keeps the last one's
    s.hasSuperKey = 1;
    s.health = c.health;
    t.keys(c.answer);
    EXPECT_EQ(walkOn(), c.next) << c.answer << c.health;
    EXPECT_EQ(s.mapX, 44);
    EXPECT_EQ(s.inSpace, c.inSpace);
  }
}

TEST_F(MissionControlTest, InSpaceNoLandmarkOpens) {
  // Each would ask a question, repaint, refill the gun or move the player.
  const Cell cells[] = {{42, 27}, {48, 30}, {80, 18}, {48, 27}, {50, 17}, {30, 40}, {70, 40}};
  for (const Cell& cell : cells) {
    startNewGame(t.game);
    t.keys("");
    s.inSpace = 1;
    s.hasSuperKey = 1;
    s.mapX = cell.column;
    s.mapY = cell.row;
    s.ammo = 3;
    s.bearKind = 2;
    t.platform.fillBox(0, 0, 639, 199, red);
    EXPECT_EQ(stay(), Next::turnCycle) << cell.column << "," << cell.row;
    EXPECT_EQ(s.mapX, cell.column);
    EXPECT_EQ(s.mapY, cell.row);
    EXPECT_EQ(s.ammo, 3);
    EXPECT_EQ(s.bearKind, 2);
    EXPECT_EQ(testing::countOther(t, {red}, 0, 0, 639, 199), 0) << cell.column << "," << cell.row;
  }
}

TEST(MissionControlRun, WithoutTheSuperKeyThePlayerIsTurnedAwayTurnAfterTurn) {
  // From the start cell (45,27) three cells west over (44,27) and (43,27), which are no landmarks.
  const auto run = testing::runGame(testing::kToPlay + "f444\\i\\i");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string state = testing::slurp(run.state());
  EXPECT_EQ(testing::jsonNumber(state, "mapX"), 42);
  EXPECT_EQ(testing::jsonNumber(state, "mapY"), 27);
  EXPECT_EQ(testing::jsonNumber(state, "inSpace"), 0);
  // The two idle turns and the one that found the script used up begin there.
  std::istringstream lines(testing::slurp(run.trace()));
  int onMissionControl = 0;
  for (std::string turn; std::getline(lines, turn);)
    onMissionControl += turn.find("\"mapX\":42,") != std::string::npos;
  EXPECT_EQ(onMissionControl, 3);
  // The greeting's ink on the black screen, no landscape behind it.
  const auto pic = testing::readPicture(run.shot());
  using Rgb3 = std::array<std::uint8_t, 3>;
  const Rgb3 white{0xFF, 0xFF, 0xFF};
  int greeting = 0, refusal = 0;
  for (int x = 0; x < 8 * 27; ++x)
    for (int y = 0; y < 8; ++y) greeting += pic.at(x, y) == white;
  for (int x = 0; x < 8 * 60; ++x)
    for (int y = 16; y < 24; ++y) refusal += pic.at(x, y) == white;
  EXPECT_GT(greeting, 50);
  EXPECT_GT(refusal, 100);
  EXPECT_EQ(pic.at(5, 140), (Rgb3{0, 0, 0}));
}

}  // namespace
}  // namespace grendara
