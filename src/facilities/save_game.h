// Saving and loading the game from the gun store, with the file scrambled by
// the cipher utility between visits.
#pragma once

#include "core/game.h"

namespace grendara {

void saveGame(Game& game);
void loadGame(Game& game);

}  // namespace grendara
