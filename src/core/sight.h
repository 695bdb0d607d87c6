// The sight over the view: drawn each turn in its own colours, erased by the
// command keys in the colour of what usually lies under it.
#pragma once

#include "game/game.h"

namespace grendara {

// Draws the sight of `sightType` (the open sight's ring wanders anew each turn).
void drawSight(Game& game);
// Draws this turn's sight over again in the erasing colour, and takes the
// player's marker off the minimap.
void eraseSight(Game& game);

}  // namespace grendara
