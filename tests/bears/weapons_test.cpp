// What follows a shot (flamethrower, plasma rings, muzzle flash, cooldown, the
// fresh key) and the inferno blast.
#include "bears/weapons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "bears/firing.h"
#include "core/program_start.h"
#include "platform/colours.h"
#include "support/pixel_count.h"
#include "support/placed_bear.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using namespace colour;
using testing::placeBear;
using testing::TestGame;

struct WeaponsTest : testing::NewGameTest {
  void SetUp() override {
    NewGameTest::SetUp();
    testing::parkEveryAnchor(s);
    s.aimX = 320;
    s.aimY = 75;
  }
  int count(int colour, int x1, int y1, int x2, int y2) {
    return testing::countColour(t, colour, x1, y1, x2, y2);
  }
};

TEST_F(WeaponsTest, AShotThatKillsNothingStillFlashesAndCoolsDown) {
  s.ammo = 4;
  s.fireDelay = 5;
  s.cooldownLeft = 0;
  t.keys("\\p");
  EXPECT_EQ(fireShot(t.game), Next::movementStep);
  EXPECT_EQ(s.ammo, 3);
  EXPECT_EQ(s.cooldownLeft, 5);
  EXPECT_EQ(s.key, "");
  EXPECT_EQ(t.platform.screen().displayColour(black),
            standardPalette()[black]);  // the flash is over
}

TEST_F(WeaponsTest, AKeyPressedDuringTheShotIsTheMovementKey) {
  s.ammo = 4;
  t.keys("6");
  EXPECT_EQ(fireShot(t.game), Next::movementStep);
  EXPECT_EQ(s.key, "6");
}

TEST_F(WeaponsTest, TheMuzzleFlashIsYellowAndLongerWithPlasma) {
  for (int plasma : {0, 1}) {
    SCOPED_TRACE(plasma ? "with plasma" : "without plasma");
    s.hasPlasma = plasma;
    // How the black and the red of the screen show at each moment of the flash.
    struct Seen {
      std::int64_t micros;
      Rgb blackShows, redShows;
    };
    std::vector<Seen> seen;
    t.backend.onTime = [&](const Framebuffer& fb) {
      seen.push_back({t.platform.clock().micros(), fb.displayColour(black), fb.displayColour(red)});
    };
    const auto before = t.platform.clock().micros();
    muzzleFlash(t.game);
    t.backend.onTime = nullptr;
    const auto length = plasma ? 120000 : 80000;
    EXPECT_EQ(t.platform.clock().micros() - before, length);
    // Black shows yellow from the flash's first moment until its whole time
    // has passed, and black again as it ends; red stays red all along.
    ASSERT_GE(seen.size(), 2u);
    const Seen& end = seen.back();
    for (const Seen& at : seen) {
      EXPECT_EQ(at.blackShows, standardPalette()[&at == &end ? black : yellow])
          << at.micros - before;
      EXPECT_EQ(at.redShows, standardPalette()[red]) << at.micros - before;
    }
    EXPECT_EQ(seen.front().micros, before);
    EXPECT_EQ(seen[seen.size() - 2].micros - before, length);
    EXPECT_EQ(end.micros - before, length);
  }
}

TEST_F(WeaponsTest, TheMuzzleFlashGoesByAtTheGamesSpeed) {
  struct Case {
    int speed;
    std::int64_t plain, plasma;
  } cases[] = {{100, 80000, 120000},
               {200, 40000, 60000},
               {50, 160000, 240000},
               {400, 20000, 30000},
               {0, 80000, 120000}};
  for (const Case& c : cases) {
    t.game.speed = c.speed;
    for (int plasma : {0, 1}) {
      s.hasPlasma = plasma;
      const auto before = t.platform.clock().micros();
      muzzleFlash(t.game);
      EXPECT_EQ(t.platform.clock().micros() - before, plasma ? c.plasma : c.plain)
          << "speed " << c.speed << (plasma ? " with plasma" : "");
    }
  }
}

TEST_F(WeaponsTest, TheFlamethrowerBurnsAroundTheCrosshairAndPlasmaRingsGoOverIt) {
  s.hasFlamethrower = 1;
  s.hasPlasma = 1;
  s.ammo = 2;
  t.keys("\\p");
  fireShot(t.game);
  // Fire within 50 + 10 pixels of the crosshair across, 25 + 5 down, none beyond.
  EXPECT_GT(count(yellow, 260, 45, 380, 105) + count(red, 260, 45, 380, 105), 1500);
  EXPECT_EQ(count(yellow, 0, 0, 250, 149) + count(red, 0, 0, 250, 149), 0);
  // The rings are drawn last: blue and light blue rings at their radii.
  EXPECT_EQ(t.pixel(320 + 20, 75), blue);
  EXPECT_EQ(t.pixel(320 + 19, 75), lightBlue);
  EXPECT_EQ(t.pixel(320 + 2, 75), blue);
  EXPECT_EQ(t.pixel(320 + 1, 75), lightBlue);
}

TEST_F(WeaponsTest, TheInfernoBlastCoversTheViewAndTakesEveryBear) {
  placeBear(s, 5, 200, 0);
  s.bearEX = 33;
  s.bearPoints = 10;
  infernoBlast(t.game);
  EXPECT_EQ(s.bearKind, 0);
  EXPECT_EQ(s.bearDX, -400);
  EXPECT_EQ(s.bearEX, 33);
  EXPECT_EQ(s.bearPoints, 35);
  EXPECT_GT(count(yellow, 0, 0, 639, 149) + count(red, 0, 0, 639, 149), 640 * 150 * 8 / 10);
  // Discs at the view's bottom row reach 8 rows below it, and no further.
  EXPECT_EQ(count(yellow, 0, 159, 639, 199) + count(red, 0, 159, 639, 199), 0);
}

TEST(InfernoTurn, ABlastAtHealthTenEndsTheGame) {
  TestGame t;
  startNewGame(t.game);
  GameState& s = t.s;
  s.health = 10;
  s.bombsPlanted = 1;
  s.noBearDamage = 1;
  placeBear(s, 6, 200, 90);
  s.pauseLine = "unread";
  // The turn waits out its keys, movement finds health 0, Enter at the death
  // screen, 1 at the start menu.
  t.keys("\\i\n1\n");
  EXPECT_THROW(runHandOffs(t.game, Next::turnCycle), ProgramEnd);
  EXPECT_EQ(t.game.turn, 2);  // the new game's first turn
  EXPECT_EQ(s.pauseLine, "");
  EXPECT_EQ(s.health, 100);
  EXPECT_EQ(s.bombsPlanted, 0);
  EXPECT_EQ(s.bearPoints, 0);  // the blast's 25 went with the old game
}

}  // namespace
}  // namespace grendara
