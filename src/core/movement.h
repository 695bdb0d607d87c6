// The tail of every turn: the crosshair keys, walking onto the next map cell,
// the landmark visits, the map's border and the death check.
#pragma once

#include "game/game.h"

namespace grendara {

Next movementStep(Game& game);
// "YOU DIE!", then the start menu, then a new game.
Next deathScreen(Game& game);

}  // namespace grendara
