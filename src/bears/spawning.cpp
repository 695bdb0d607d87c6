// Bear attacks and spawning, from the kinds' tables.
#include "bears/spawning.h"

#include "bears/drawings.h"
#include "world/regions.h"

namespace grendara {
namespace {

// What a hit by each kind does to health: attackOdds plus this, except for
// the small kind 4, which always takes 2.
struct Bite {
  bool fixed;
  int amount;
};
constexpr Bite kBites[8] = {
    {true, 0},  {false, -19}, {false, -14}, {false, -14},
    {true, -2}, {false, -40}, {false, -19}, {false, -50},
};

// Kind 2 comes out only over the western part of the north forest, tested on
// the map position alone, on the ground or in space.
constexpr Region kKind2Area{20, 55, 2, 18, 0};

struct Spawn {
  int roll;
  const Region* area;  // where it comes out on the ground; nullptr: nowhere
  bool inSpaceToo;     // anywhere while travelling in space
  void (*draw)(Game&);
};

// Tested in this order on the one roll of the turn; rolls 7 and 10 to 50
// bring nobody anywhere.
const Spawn kSpawns[] = {
    {1, &eastForest, true, drawBear1}, {2, &kKind2Area, false, drawBear2},
    {3, &woods, true, drawBear3},      {4, &woods, true, drawBear4},
    {5, &snowfield, true, drawBear5},  {6, &snowfield, true, drawBear6},
    {8, nullptr, true, drawBear7},     {9, nullptr, true, drawBear7},
};

}  // namespace

void attackStep(Game& game) {
  GameState& s = game.state;
  if (s.bearKind == 0 || s.noBearDamage != 0) return;
  s.attackRoll = game.platform.rollDie(s.attackOdds);
  if (s.attackRoll != 2) return;
  const int kind = s.bearKind;
  if (kind < 1 || kind > 7) return;
  const Bite& bite = kBites[kind];
  s.health = bite.fixed ? s.health + bite.amount : s.attackOdds + s.health + bite.amount;
  damageFlash(game);
}

void damageFlash(Game& game) {
  Platform& p = game.platform;
  p.setColors(0, 4);
  p.countingLoop(10000);
  p.setColors(15, 0);
}

void spawnStep(Game& game) {
  GameState& s = game.state;
  if (s.bearKind != 0) return;
  s.spawnRoll = game.platform.rollDie(50);
  for (const Spawn& spawn : kSpawns) {
    if (s.spawnRoll != spawn.roll) continue;
    const bool here = (spawn.inSpaceToo && s.inSpace == 1) ||
                      (spawn.area && inRegion(*spawn.area, s.mapX, s.mapY));
    if (here) spawn.draw(game);
  }
}

}  // namespace grendara
