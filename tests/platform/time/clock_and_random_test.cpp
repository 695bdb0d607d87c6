// The game clock's time of day and the clock-reseeded random generator.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/time/game_clock.h"
#include "support/test_platform.h"

namespace grendara {
namespace {

TEST(GameClock, TimeOfDayMovesInTimerTicks) {
  GameClock clock(36000);
  const float start = clock.secondsOfDay();
  EXPECT_NEAR(start, 36000, 0.06);
  clock.advance(20000);  // 20 ms: less than one tick of about 55 ms
  const float stillSame = clock.secondsOfDay();
  clock.advance(40000);
  const float nextTick = clock.secondsOfDay();
  EXPECT_EQ(stillSame, start);
  EXPECT_NEAR(nextTick - start, 86400.0 / 1573040.0, 1e-3);
}

TEST(GameClock, WrapsAtMidnight) {
  GameClock clock(86399);
  clock.advance(2e6);
  EXPECT_NEAR(clock.secondsOfDay(), 1.0, 0.06);
}

TEST(GameClock, SmallAdvancesAddUp) {
  GameClock clock;
  for (int i = 0; i < 1000; ++i) clock.advance(0.5);
  EXPECT_EQ(clock.micros(), 500);
}

TEST(GameClock, ARepeatedAdvanceIsExactlyThatManyAdvances) {
  // A turn's polls are counted at once; the clock must end where as many
  // single advances leave it, remainder and all, at every --speed.
  const double steps[] = {50, 50 * 100.0 / 300, 50 * 100.0 / 7, 0.5, 0.2, 1e-7, 12345.678};
  const double starts[] = {0, 0.3, 0.2 * 7, 1 - 1e-12};
  for (double step : steps) {
    for (double start : starts) {
      for (long times : {0L, 1L, 2L, 3L, 5001L}) {
        GameClock once(36000), oneByOne(36000);
        once.advance(start);
        oneByOne.advance(start);
        once.advanceRepeated(step, times);
        for (long i = 0; i < times; ++i) oneByOne.advance(step);
        EXPECT_TRUE(once == oneByOne) << step << " x " << times << " from " << start;
        EXPECT_EQ(once.micros(), oneByOne.micros()) << step << " x " << times << " from " << start;
      }
    }
  }
}

TEST(RollDie, StaysWithinOneToN) {
  testing::TestGame t;
  for (int n : {1, 2, 4, 25, 640}) {
    for (int i = 0; i < 2000; ++i) {
      const int r = t.platform.rollDie(n);
      ASSERT_GE(r, 1);
      ASSERT_LE(r, n);
    }
  }
}

TEST(RollDie, DrawsWithinOneTickLandAtTheirOwnPoints) {
  // No game time passes between these draws, so every reseed sees the same
  // tick: the painting's trees must still spread out.
  testing::TestGame t;
  std::set<int> seen;
  for (int i = 0; i < 30; ++i) seen.insert(t.platform.rollDie(640));
  EXPECT_GT(seen.size(), 25u);
}

TEST(RollDie, EveryFaceComesUpAboutEquallyOften) {
  testing::TestGame t;
  int counts[5] = {};
  for (int i = 0; i < 50000; ++i) {
    t.platform.clock().advance(1000);
    counts[t.platform.rollDie(4)]++;
  }
  for (int face = 1; face <= 4; ++face) EXPECT_NEAR(counts[face], 12500, 600) << face;
}

TEST(RollDie, TheSameClockAndScriptGiveTheSameRolls) {
  testing::TestGame a, b;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.platform.rollDie(1000), b.platform.rollDie(1000));
}

}  // namespace
}  // namespace grendara
