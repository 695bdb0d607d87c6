// Saved games. Not written yet.
#include "facilities/save_game.h"

namespace grendara {

void saveGame(Game&) {}
void loadGame(Game&) {}

}  // namespace grendara
