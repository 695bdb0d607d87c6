// What follows every normal shot (flamethrower, plasma rings, the muzzle
// flash, the cooldown and a fresh key), and the inferno bomb's blast.
#pragma once

#include "game/game.h"

namespace grendara {

// Ends every normal shot that was fired; movement comes next with a freshly read key.
Next afterShot(Game& game);
void flamethrowerBurst(Game& game);
void plasmaRings(Game& game);
// The black of the display shows yellow for a moment (with the no-flash
// setting, a yellow frame around the view).
void muzzleFlash(Game& game);
// 300 yellow and red fireballs over the whole view; every bear leaves play.
void infernoBlast(Game& game);

}  // namespace grendara
