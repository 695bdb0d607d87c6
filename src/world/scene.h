// The landscape of the player's map cell and the minimap under the view.
#pragma once

#include "game/game.h"

namespace grendara {

// Paints the landscape of the current cell (the starfield in space) without clearing first.
void paintScene(Game& game);
// The small map in the lower left corner, with the player's marker.
void drawMinimap(Game& game);

}  // namespace grendara
