// Choosing the landscape for the player's cell, and the minimap.
#include "world/scene.h"

#include "world/painters.h"

namespace grendara {

void paintScene(Game& game) { paintPlain(game.platform); }

void drawMinimap(Game&) {}

}  // namespace grendara
