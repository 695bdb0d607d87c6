// Saving and loading the game from the gun store, with the file scrambled by
// the cipher utility between visits.
#pragma once

#include "game/game.h"

namespace grendara {

// Both scramble with the game's cipher, stop the music first and start a newly
// chosen track at the end. A file that cannot be written, read back or
// scrambled is reported on screen, and a failed load changes none of the
// saved values.
void saveGame(Game& game);
void loadGame(Game& game);

}  // namespace grendara
