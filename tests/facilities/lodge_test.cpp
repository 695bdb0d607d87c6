// The hunters' lodges: the refill and the cleared bear on every turn there,
// the lodge picture, and "h" as the way home.
#include <gtest/gtest.h>

#include "core/movement.h"
#include "facilities/facilities.h"
#include "platform/colours.h"
#include "support/pixel_count.h"
#include "support/run_game.h"
#include "support/screen_text.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using namespace colour;

struct LodgeTest : testing::NewGameTest {
  // A bear in view, every anchor in play, the gun nearly empty, and the player hurt.
  void armed() {
    s.bearKind = 3;
    for (Int16* anchor : {&s.bearAX, &s.bearAY, &s.bearBX, &s.bearBY, &s.bearCX, &s.bearCY,
                          &s.bearDX, &s.bearDY, &s.bearEX, &s.bearEY})
      *anchor = 100;
    s.clipSize = 7;
    s.ammo = 3;
    s.health = 60;
  }
  void expectRefilledAndCleared() {
    EXPECT_EQ(s.ammo, 7);
    EXPECT_EQ(s.health, 60) << "a lodge does not heal";
    EXPECT_EQ(s.bearKind, 0);
    for (int anchor :
         {s.bearAX, s.bearAY, s.bearBX, s.bearBY, s.bearCX, s.bearCY, s.bearDX, s.bearDY})
      EXPECT_EQ(anchor, -400);
    EXPECT_EQ(s.bearEX, 100) << "anchor E is not parked by a reset";
  }
};

TEST_F(LodgeTest, ArrivingAtEachLodgeRefillsTheGunAndClearsTheBear) {
  struct Case {
    int fromX, fromY;
    const char* key;
    int lodgeX, lodgeY;
  } cases[] = {{50, 18, "8", 50, 17}, {29, 40, "6", 30, 40}, {70, 39, "2", 70, 40}};
  for (const Case& c : cases) {
    startNewGame(t.game);
    armed();
    s.mapX = c.fromX;
    s.mapY = c.fromY;
    s.interval = 50;
    s.key = c.key;
    EXPECT_EQ(movementStep(t.game), Next::turnCycle);
    EXPECT_EQ(s.mapX, c.lodgeX) << "the key that walked in does not send the player home";
    EXPECT_EQ(s.mapY, c.lodgeY);
    expectRefilledAndCleared();
    EXPECT_EQ(t.pixel(120, 100), brown) << c.lodgeX << "," << c.lodgeY;
  }
}

TEST_F(LodgeTest, TheLodgePicture) {
  s.mapX = 50;
  s.mapY = 17;
  s.key = "";
  EXPECT_EQ(visitLodge(t.game), AfterVisit::backToMovement);
  struct Spot {
    int x, y, colour;
    const char* what;
  } spots[] = {
      {5, 5, lightBlue, "sky"},
      {600, 100, lightBlue, "sky east of the wall"},
      {90, 15, lightBlue, "sky above the left eave"},
      {5, 140, darkGrey, "ground"},
      {600, 149, darkGrey, "ground"},
      {120, 100, brown, "wall"},
      {450, 150, brown, "wall down to the separator's row"},
      {300, 15, darkGrey, "roof, filled"},
      {125, 24, darkGrey, "roof, where its fill starts"},
      {300, 25, darkGrey, "roof base"},
      {260, 120, lightGrey, "door"},
      {335, 120, yellow, "door knob, filled"},
      {131, 45, lightGrey, "window frame"},
      {150, 45, white, "window pane"},
      {164, 45, lightGrey, "window bar, left pixel"},
      {165, 45, lightGrey, "window bar, right pixel"},
      {166, 45, white, "pane east of the bar"},
      {150, 52, lightGrey, "horizontal window bar"},
      {150, 53, white, "pane under the bar"},
  };
  for (const Spot& spot : spots)
    EXPECT_EQ(t.pixel(spot.x, spot.y), spot.colour)
        << spot.what << " at (" << spot.x << "," << spot.y << ")";
  EXPECT_EQ(testing::textAt(t.platform.screen(), testing::testFonts(), 10, 30, 18),
            "BEAR HUNTERS LODGE");
}

TEST_F(LodgeTest, OnlyALowerCaseHSendsThePlayerHome) {
  struct Case {
    const char* key;
    bool home;
  } cases[] = {{"h", true}, {"H", false}, {"", false}, {"q", false}, {"5", false}};
  for (const Case& c : cases) {
    startNewGame(t.game);
    armed();
    s.mapX = 70;
    s.mapY = 40;
    s.key = c.key;
    t.platform.fillBox(0, 0, 639, 199, red);
    EXPECT_EQ(movementStep(t.game), Next::turnCycle);
    expectRefilledAndCleared();
    if (c.home) {
      EXPECT_EQ(s.mapX, 45);
      EXPECT_EQ(s.mapY, 27);
      // The plain of the home cell on a cleared screen.
      EXPECT_EQ(t.pixel(120, 100), lightBlue);
      EXPECT_EQ(t.pixel(300, 170), black);
    } else {
      EXPECT_EQ(s.mapX, 70) << c.key;
      EXPECT_EQ(s.mapY, 40) << c.key;
      // The lodge again, painted over what was there.
      EXPECT_EQ(t.pixel(120, 100), brown) << c.key;
      EXPECT_EQ(t.pixel(300, 170), red) << c.key;
    }
  }
}

TEST(LodgeRun, TheLodgeNorthOfTheStartRefillsTheGunAndSendsThePlayerHome) {
  // One shot at the start cell (45,27) empties a round; five idle turns let the
  // gun cool down. Then north along column 45 to (45,17) and east over (46,17)
  // to (49,17) onto the lodge at (50,17): no other landmark on the way. A turn
  // standing there, then the key.
  const std::string toLodge = "~juice\n \\p" + testing::repeat("\\i", 5) + "f" +
                              testing::repeat("8", 10) + testing::repeat("6", 5) + "\\i";
  struct Case {
    std::string keys;
    int mapX, mapY, ammo;
    int wallColour;  // the colour that fills most of where the lodge's wall stands
  } cases[] = {
      {toLodge + "h", 45, 27, 7, 9},  // home, under the plain's sky
      {toLodge + "H", 50, 17, 7, 6},  // still in the lodge
      // Stopping short at (49,17) shows the round is gone without the lodge.
      {"~juice\n \\p" + testing::repeat("\\i", 5) + "f" + testing::repeat("8", 10) +
           testing::repeat("6", 4),
       49, 17, 6, -1},
  };
  for (const Case& c : cases) {
    const auto run = testing::runGame(testing::kToPlay + c.keys);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string state = testing::slurp(run.state());
    EXPECT_EQ(testing::jsonNumber(state, "mapX"), c.mapX) << c.keys;
    EXPECT_EQ(testing::jsonNumber(state, "mapY"), c.mapY) << c.keys;
    EXPECT_EQ(testing::jsonNumber(state, "ammo"), c.ammo) << c.keys;
    if (c.wallColour < 0) continue;
    const auto pic = testing::readPicture(run.shot());
    const auto rgb = standardPalette()[c.wallColour];
    int matching = 0;
    for (int y = 25; y <= 150; ++y)
      for (int x = 100; x <= 500; ++x) {
        const auto p = pic.at(x, y);
        matching += p[0] == rgb.r && p[1] == rgb.g && p[2] == rgb.b;
      }
    // Half the wall's box, whatever bear or sight the last turn drew on it.
    EXPECT_GT(matching, 401 * 126 / 2) << c.keys;
  }
}

}  // namespace
}  // namespace grendara
