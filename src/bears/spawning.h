// The bear in view and the bears to come: its attack on the player with the
// red flash, and a new bear coming out where the map (or space) allows.
#pragma once

#include "game/game.h"

namespace grendara {

// The bear in view may hurt the player: one chance in attackOdds a turn.
void attackStep(Game& game);
// The whole background flashes red for a moment (with the no-flash setting,
// a red frame around the view).
void damageFlash(Game& game);
// With no bear in view, one may come out, by region or anywhere in space.
void spawnStep(Game& game);

}  // namespace grendara
