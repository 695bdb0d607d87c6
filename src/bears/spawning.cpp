// Bear attacks and spawning, from the kinds' table.
#include "bears/spawning.h"

#include "bears/drawings.h"
#include "bears/kinds.h"
#include "game/flash.h"
#include "platform/colours.h"

namespace grendara {

// With no bear in view or with the no-damage cheat on it returns before rolling, so such turns use
// up no random number. The roll is kept in the state, and only a 2 bites.
void attackStep(Game& game) {
  GameState& s = game.state;
  if (s.bearKind == 0 || s.noBearDamage != 0) return;
  s.attackRoll = game.platform.rollDie(s.attackOdds);
  if (s.attackRoll != 2) return;
  const BearKind* kind = findKind(s.bearKind);
  if (!kind) return;
  const Bite& bite = kind->bite;
  // With attackOdds at 10, kind 1's amount of -19 takes 9 health, while kind 4's flat -2 ignores
  // the odds.
  s.health = bite.plusAttackOdds ? s.attackOdds + s.health + bite.amount : s.health + bite.amount;
  damageFlash(game);
}

void damageFlash(Game& game) {
  startFlash(game, colour::red);
  game.platform.countingLoop(10000);
  endFlash(game);
}

void spawnStep(Game& game) {
  GameState& s = game.state;
  if (s.bearKind != 0) return;
  s.spawnRoll = game.platform.rollDie(50);
  // At most one kind's rolls hold the roll; 7 and 10 to 50 bring nobody anywhere.
  for (const BearKind& kind : bearKinds()) {
    const Spawn& spawn = kind.spawn;
    if (s.spawnRoll < spawn.firstRoll || s.spawnRoll > spawn.lastRoll) continue;
    // Roll 2 in space still needs the map position inside kind 2's area.
    const bool here = (spawn.anywhereInSpace && s.inSpace == 1) ||
                      (spawn.area && inRegion(*spawn.area, s.mapX, s.mapY));
    if (here) drawBear(game, kind.number);
  }
}

}  // namespace grendara
