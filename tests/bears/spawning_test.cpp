// Bears coming out by region and in space, and their attacks.
#include "bears/spawning.h"

#include <gtest/gtest.h>

#include <set>

#include "core/program_start.h"
#include "support/test_platform.h"
#include "support/watching_backend.h"

namespace grendara {
namespace {

using testing::TestGame;

// The kinds that come out on a cell over many turns, and how often a bear came.
struct Census {
  std::set<int> kinds;
  int bears = 0, turns = 0;
};

// A fresh game per call keeps one cell's turns from touching another's. The cell is set after
// startNewGame so that the new game's own start does not replace it, and the clock moves on before
// each step so that no two turns begin at the same reading.
Census census(int mapX, int mapY, int inSpace, int turns) {
  TestGame t;
  startNewGame(t.game);
  t.s.mapX = mapX;
  t.s.mapY = mapY;
  t.s.inSpace = inSpace;
  Census c;
  for (int i = 0; i < turns; ++i) {
    t.platform.clock().advance(60000);
    // A bear left in view would stop the next spawnStep from rolling, so it is taken away before
    // each turn.
    t.s.bearKind = 0;
    spawnStep(t.game);
    if (t.s.bearKind != 0) {
      c.kinds.insert(t.s.bearKind);
      ++c.bears;
    }
  }
  c.turns = turns;
  return c;
}

// The sets must be equal, so a missing kind fails as surely as a stray one. That needs enough
// turns: a kind with one chance in fifty is expected 30 times in 1500.
TEST(Spawning, EachRegionBringsOnlyItsKinds) {
  struct Case {
    const char* where;
    int mapX, mapY, inSpace;
    std::set<int> kinds;
  } cases[] = {
      {"the plain", 45, 27, 0, {}},
      {"north forest's east, outside the east forest", 60, 5, 0, {}},
      {"north forest's west", 25, 5, 0, {2}},
      {"east forest", 80, 20, 0, {1}},
      {"where the east forest meets kind 2's area", 40, 15, 0, {1, 2}},
      {"woods", 20, 40, 0, {3, 4}},
      {"snowfield", 80, 40, 0, {5, 6}},
      {"space", 45, 27, 1, {1, 3, 4, 5, 6, 7}},
      {"space over kind 2's area", 25, 5, 1, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    const Census seen = census(c.mapX, c.mapY, c.inSpace, 1500);
    EXPECT_EQ(seen.kinds, c.kinds) << c.where;
  }
}

TEST(Spawning, InSpaceSevenChancesInFiftyAndEightOverKind2sArea) {
  const Census open = census(45, 27, 1, 10000);
  const Census west = census(25, 5, 1, 10000);
  // The product is worked from the left, 70000 / 50 = 1400, so counts from 1290 to 1510 pass.
  // Grouping 7 / 50 first would give 0 in whole numbers.
  EXPECT_NEAR(open.bears, 10000 * 7 / 50, 110);  // about four standard deviations
  EXPECT_NEAR(west.bears, 10000 * 8 / 50, 115);
}

TEST(Spawning, NoBearComesWhileOneIsInView) {
  TestGame t;
  startNewGame(t.game);
  t.s.inSpace = 1;
  t.s.bearKind = 3;
  // No roll is expected to give -1, so finding it unchanged shows that the step leaves before
  // rolling, not that it rolls and drops the result.
  t.s.spawnRoll = -1;
  for (int i = 0; i < 200; ++i) spawnStep(t.game);
  EXPECT_EQ(t.s.bearKind, 3);
  EXPECT_EQ(t.s.spawnRoll, -1);
}

TEST(Attacks, EachKindBitesByItsAmount) {
  struct Case {
    int kind, attackOdds, health, want;
  } cases
      [] =
          {
              {1, 8, 100, 89},   {2, 8, 100, 94}, {3, 8, 100, 94}, {4, 8, 100, 98},
              {5, 8, 100, 68},   {6, 8, 100, 89}, {7, 8, 100, 58}, {4, 30, 100, 98},
              {1, 30, 100, 111},  // from 20 on a bite heals; the next turn cuts it to armor
          };
  for (const Case& c : cases) {
    TestGame t;
    startNewGame(t.game);
    t.s.bearKind = c.kind;
    t.s.attackOdds = c.attackOdds;
    // Turn after turn until the roll of 2 comes up.
    int hits = 0;
    for (int turn = 0; turn < 2000 && hits == 0; ++turn) {
      // Health is put back each turn, so the value compared is the work of a single bite. Kind 1
      // takes 11 at odds 8 (100 to 89) and gives 11 at odds 30 (100 to 111).
      t.s.health = c.health;
      t.platform.clock().advance(60000);
      attackStep(t.game);
      if (t.s.attackRoll == 2) {
        ++hits;
        EXPECT_EQ(t.s.health, c.want) << c.kind << " odds " << c.attackOdds;
      } else {
        ASSERT_EQ(t.s.health, c.health);
      }
    }
    EXPECT_EQ(hits, 1);
  }
}

TEST(Attacks, ABearHitsAboutOnceInAttackOddsTurns) {
  TestGame t;
  startNewGame(t.game);
  t.s.bearKind = 2;
  int hits = 0;
  for (int turn = 0; turn < 8000; ++turn) {
    // Refilling health lets each hit show as a difference from 100 and keeps it from running down
    // over the 8000 turns. About 1000 hits means one turn in 8.
    t.s.health = 100;
    t.platform.clock().advance(60000);
    attackStep(t.game);
    hits += t.s.health != 100;
  }
  EXPECT_NEAR(hits, 1000, 130);
}

TEST(Attacks, NoRollAndNoFlashWithoutABearOrWithTheCheat) {
  for (int noDamage : {0, 1}) {
    TestGame t;
    startNewGame(t.game);
    // The first pass has no bear and the cheat off, the second a bear with the cheat on, so each
    // condition is tested alone.
    t.s.bearKind = noDamage ? 5 : 0;
    t.s.noBearDamage = noDamage;
    t.s.attackRoll = -1;
    const auto before = t.platform.clock().micros();
    for (int i = 0; i < 100; ++i) attackStep(t.game);
    EXPECT_EQ(t.s.attackRoll, -1);
    EXPECT_EQ(t.s.health, 100);
    EXPECT_EQ(t.platform.clock().micros() - before, 0);
  }
}

TEST(Attacks, TheDamageFlashTurnsTheBackgroundRedForItsCountedPause) {
  std::vector<Rgb> seen;
  // Watch the background while the flash's pause passes on the clock.
  testing::WatchingBackend watch;
  watch.onTime = [&](const Framebuffer& fb) { seen.push_back(fb.displayColour(0)); };
  // The platform is built by hand around the watching backend. Each object here uses ones declared
  // before it, so they are destroyed in a workable order, with the list of colours last.
  ConsolePlatform platform(watch, testing::testFonts(), kPacing);
  Game game(platform);
  const auto before = platform.clock().micros();
  damageFlash(game);
  EXPECT_EQ(platform.clock().micros() - before, 150000);  // 10 000 passes of 15 us
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(std::find(seen.begin(), seen.end(), standardPalette()[4]), seen.end());
  EXPECT_EQ(platform.screen().displayColour(0), standardPalette()[0]);
}

}  // namespace
}  // namespace grendara
