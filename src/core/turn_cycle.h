// The top of every turn: music check, corrections, the status lines, bear
// indicator, reload disc, sight and minimap, the bear's attack and spawn, a
// planted bomb, and the bounded wait for a key.
#pragma once

#include "game/game.h"
#include "platform/input/key_wait.h"

namespace grendara {

Next turnCycle(Game& game);

// Steps of the turn, each usable alone.
void applyCorrections(GameState& s);
void drawStatus(Game& game);
void drawBearIndicator(Game& game);
void drawReloadDisc(Game& game);
void plantedBombs(Game& game);
void waitForKey(Game& game);

}  // namespace grendara
