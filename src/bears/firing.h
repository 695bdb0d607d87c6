// Firing the gun: rockets, the hit tests against every kind's box with its
// kill odds and points, the red splatter over a kill, and the auto-kill cheat.
#pragma once

#include "bears/kinds.h"
#include "game/game.h"

namespace grendara {

// The fire key: a rocket, a reload at the disc, an empty click, or a shot.
Next fireShot(Game& game);
// Rocket mode: the bear in view is gone and the view floods with red rings.
Next rocketShot(Game& game);
// The six hit tests, each made whatever the earlier ones gave.
void resolveHits(Game& game);
// The splatter of `kind` over its anchor, which is parked after.
void killSplatter(Game& game, const BearKind& kind);
// While the auto-kill cheat is on: the bear in view dies (not the mutant),
// and the crosshair is shoved.
void autoKillStep(Game& game);
void crosshairJolt(Game& game);

}  // namespace grendara
