// Firing: the hit table's boxes and odds, rockets, the reload disc, the empty
// gun, kills and splatters, and the auto-kill cheat.
#include "bears/firing.h"

#include <gtest/gtest.h>

#include "core/program_start.h"
#include "platform/colours.h"
#include "support/placed_bear.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

using testing::parkEveryAnchor;
using testing::placeBear;

struct FiringTest : testing::NewGameTest {
  void SetUp() override {
    NewGameTest::SetUp();
    parkEveryAnchor(s);
  }
  // A bear of `kind` alone in view at (x, y), no points yet, and a shot at (aimX, aimY).
  void shoot(int kind, int x, int y, int aimX, int aimY) {
    placeBear(s, kind, x, y);
    s.bearPoints = 0;
    s.aimX = aimX;
    s.aimY = aimY;
    resolveHits(t.game);
  }
};

// One box of the hit table, placed in the view.
struct Box {
  const char* what;
  int kind;  // the bear named in view
  int x, y;  // its anchor
  int left, right, top, bottom;
  int points;
};

const Box kBoxes[] = {
    {"kind 7", 7, 100, 10, 0, 300, 0, 100, 100},      // test 1
    {"kind 6", 6, 300, 90, -74, 85, -35, 55, 7},      // test 2
    {"kind 5", 5, 200, 0, -2, 172, 1, 150, 30},       // test 3
    {"kind 4", 4, 300, 60, -25, 25, -20, 10, 2},      // test 4
    {"kinds 2, 3", 2, 300, 90, -74, 85, -35, 55, 3},  // test 5
    {"kind 1", 1, 200, 100, 65, 135, -70, 30, 5},     // test 6
};

TEST_F(FiringTest, EveryBoxEdgeCountsJustInsideAndNotJustOutside) {
  s.hitOddsBase = -100;  // every divisor below 1: a shot in a box always kills
  for (const Box& b : kBoxes) {
    // Points on each edge's middle; kind 6's right edge low enough to miss kind 1's box.
    const int midX = b.x + (b.left + b.right) / 2, midY = b.y + (b.top + b.bottom) / 2;
    const int rightY = b.kind == 6 ? b.y + 40 : midY;
    struct Probe {
      int x, y;
      bool in;
    } probes[] = {
        {b.x + b.left, midY, true},    {b.x + b.left - 1, midY, false},
        {b.x + b.right, rightY, true}, {b.x + b.right + 1, rightY, false},
        {midX, b.y + b.top, true},     {midX, b.y + b.top - 1, false},
        {midX, b.y + b.bottom, true},  {midX, b.y + b.bottom + 1, false},
    };
    for (const Probe& p : probes) {
      shoot(b.kind, b.x, b.y, p.x, p.y);
      EXPECT_EQ(s.bearPoints, p.in ? b.points : 0) << b.what << " at " << p.x << "," << p.y;
      EXPECT_EQ(s.bearKind, p.in ? 0 : b.kind) << b.what;
    }
  }
}

TEST_F(FiringTest, TheTwoNamedKindsScoreOnlyWhileInView) {
  s.hitOddsBase = -100;
  for (int named : {0, 1, 7}) {
    placeBear(s, 7, 100, 10);
    s.bearKind = named;
    s.bearPoints = 0;
    s.aimX = 150;
    s.aimY = 50;
    resolveHits(t.game);
    EXPECT_EQ(s.bearPoints, named == 7 ? 100 : 0) << named;
  }
}

TEST_F(FiringTest, EachBoxRollsWithItsDivisor) {
  // The new game's divisors are 29, 6, 18, none, 2 and 4; the largest roll
  // seen over many shots is the divisor, and a kill comes with a roll of 1.
  const int divisors[] = {29, 6, 18, 0, 2, 4};
  for (int i = 0; i < 6; ++i) {
    const Box& b = kBoxes[i];
    int highest = 0, kills = 0, shots = divisors[i] == 0 ? 20 : 60 * divisors[i];
    for (int shot = 0; shot < shots; ++shot) {
      s.hitRoll = -1;
      t.platform.clock().advance(60000);
      shoot(b.kind, b.x, b.y, b.x + b.left, b.y + (b.kind == 6 ? 40 : b.top + 1));
      const bool killed = s.bearPoints == b.points;
      kills += killed;
      if (divisors[i] == 0) {
        EXPECT_EQ(s.hitRoll, -1) << b.what << ": no roll for this box";
      } else {
        EXPECT_EQ(killed, s.hitRoll <= 1) << b.what;
        highest = std::max<int>(highest, s.hitRoll);
      }
    }
    if (divisors[i] == 0) {
      EXPECT_EQ(kills, shots) << b.what;
    } else {
      EXPECT_EQ(highest, divisors[i]) << b.what;
      EXPECT_GT(kills, 0) << b.what;
    }
  }
}

TEST_F(FiringTest, WithGunPowerTenEveryShotInTheRollingBoxesOfKinds6To1Kills) {
  s.gunPower = 10;
  for (int i : {1, 4, 5}) {
    const Box& b = kBoxes[i];
    for (int shot = 0; shot < 30; ++shot) {
      t.platform.clock().advance(60000);
      shoot(b.kind, b.x, b.y, b.x + (b.left + b.right) / 2,
            b.y + (b.kind == 6 ? 40 : (b.top + b.bottom) / 2));
      ASSERT_EQ(s.bearPoints, b.points) << b.what;
    }
  }
}

TEST_F(FiringTest, AKind6BearInsideKind1sBoxDiesOnceForSevenOrFivePoints) {
  // Kind 6's test odds 1 in 3 here; if it misses, kind 1's box on the same
  // anchor is tested at odds 1 in 1.
  s.hitOddsBase = 1;
  s.gunPower = 0;
  bool sawSeven = false, sawFive = false;
  for (int shot = 0; shot < 200; ++shot) {
    t.platform.clock().advance(60000);
    shoot(6, 300, 90, 300 + 70, 90);
    ASSERT_TRUE(s.bearPoints == 7 || s.bearPoints == 5) << s.bearPoints;
    sawSeven |= s.bearPoints == 7;
    sawFive |= s.bearPoints == 5;
    EXPECT_EQ(s.bearAX, -200);
  }
  EXPECT_TRUE(sawSeven);
  EXPECT_TRUE(sawFive);
}

TEST_F(FiringTest, ParkedAnchorsNeverScore) {
  s.hitOddsBase = -100;
  for (int x = 1; x < 640; x += 13) {
    for (int y = 1; y < 150; y += 7) {
      s.bearAX = s.bearAY = s.bearBX = s.bearBY = s.bearCX = s.bearCY = s.bearEX = s.bearEY = -200;
      s.bearDX = s.bearDY = -500;
      s.bearKind = 7;
      s.aimX = x;
      s.aimY = y;
      resolveHits(t.game);
      ASSERT_EQ(s.bearPoints, 0) << x << "," << y;
    }
  }
}

TEST_F(FiringTest, AKillParksTheAnchorUnderARedSplatter) {
  s.hitOddsBase = -100;
  shoot(4, 300, 60, 300, 60);
  EXPECT_EQ(s.bearCX, -200);
  EXPECT_EQ(s.bearCY, -200);
  EXPECT_EQ(t.pixel(300, 60), colour::red);
  EXPECT_EQ(s.bearPoints, 2);
}

TEST_F(FiringTest, RocketsScoreTwoWithOrWithoutABearAndLeaveTheAnchor) {
  for (int kind : {0, 2}) {
    s.rocketMode = 1;
    s.ammo = 3;
    s.bearKind = kind;
    s.bearBX = 300;
    s.bearBY = 90;
    s.bearPoints = 10;
    s.cooldownLeft = 0;
    s.aimX = 200;
    s.aimY = 70;
    EXPECT_EQ(fireShot(t.game), Next::turnCycle);
    EXPECT_EQ(s.bearPoints, 12) << kind;
    EXPECT_EQ(s.bearKind, 0);
    EXPECT_EQ(s.bearBX, 300);
    EXPECT_EQ(s.ammo, 2);
    EXPECT_EQ(s.cooldownLeft, s.fireDelay);
    EXPECT_EQ(t.pixel(201, 70), colour::red);  // the first ring, radius 1
  }
  // The former bear's box is still live: a normal shot into it scores.
  s.rocketMode = 0;
  s.hitOddsBase = -100;
  s.aimX = 300;
  s.aimY = 90;
  resolveHits(t.game);
  EXPECT_EQ(s.bearPoints, 15);
}

TEST_F(FiringTest, TheReloadDiscAndTheEmptyGun) {
  struct Case {
    const char* what;
    int rocket, ammo, aimX;
    int wantAmmo;
    Next next;
  } cases[] = {
      {"empty at the disc fires and reloads", 0, 0, 620, 7, Next::movementStep},
      {"three left at the disc", 0, 3, 620, 7, Next::movementStep},
      {"empty one pixel off the disc", 0, 0, 621, 0, Next::movementStep},
      {"a rocket at the disc does not reload", 1, 3, 620, 2, Next::turnCycle},
      {"an empty rocket gun takes the normal way", 1, 0, 620, 7, Next::movementStep},
  };
  for (const Case& c : cases) {
    s.rocketMode = c.rocket;
    s.ammo = c.ammo;
    s.clipSize = 7;
    s.aimX = c.aimX;
    s.aimY = 25;
    s.cooldownLeft = 0;
    s.key = " ";
    t.keys("\\p");  // the poll after a fired shot finds no key
    EXPECT_EQ(fireShot(t.game), c.next) << c.what;
    EXPECT_EQ(s.ammo, c.wantAmmo) << c.what;
  }
}

TEST_F(FiringTest, AnEmptyGunDrawsNothingAndChangesNothing) {
  s.ammo = 0;
  s.aimX = 300;
  s.aimY = 60;
  placeBear(s, 4, 300, 60);
  s.cooldownLeft = 0;
  s.key = " ";
  const auto before = t.platform.screen().pixels();
  EXPECT_EQ(fireShot(t.game), Next::movementStep);
  EXPECT_EQ(t.platform.screen().pixels(), before);
  EXPECT_EQ(s.ammo, 0);
  EXPECT_EQ(s.cooldownLeft, 0);
  EXPECT_EQ(s.bearPoints, 0);
  EXPECT_EQ(s.key, " ");
}

TEST_F(FiringTest, AutoKillSparesTheMutantAndJoltsEveryTurn) {
  struct Case {
    int kind;
    bool killed;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, true},
               {4, true},  {5, true}, {6, true}, {7, false}};
  for (const Case& c : cases) {
    parkEveryAnchor(s);
    s.bearKind = c.kind;
    s.bearAX = 200;
    s.bearAY = 100;
    s.bearBX = 300;
    s.bearBY = 90;
    s.bearCX = 250;
    s.bearDX = 150;
    s.interval = 5;
    s.aimX = 320;
    s.aimY = 75;
    s.bearPoints = 0;
    autoKillStep(t.game);
    EXPECT_EQ(s.bearKind, c.killed ? 0 : c.kind) << c.kind;
    EXPECT_EQ(s.bearPoints, 0);  // the cheat earns nothing
    const bool aParked = s.bearAX == -200, bParked = s.bearBX == -200;
    EXPECT_EQ(aParked, c.kind == 1 || c.kind == 4 || c.kind == 5 || c.kind == 6) << c.kind;
    EXPECT_EQ(bParked, c.kind == 2 || c.kind == 3) << c.kind;
    EXPECT_EQ(s.bearCX, 250);  // the small and the huge bear keep their own anchors
    EXPECT_EQ(s.bearDX, 150);
    const int dx = s.aimX - 320, dy = s.aimY - 75;
    EXPECT_TRUE((dy == 0 && (dx == 250 || dx == -250)) || (dx == 0 && (dy == 125 || dy == -125)))
        << dx << "," << dy;
  }
}

}  // namespace
}  // namespace grendara
