// The bears' part of each turn: an attack by the bear in view, a new bear
// coming out, the inferno blast and the auto-kill cheat.
#pragma once

#include "core/game.h"

namespace grendara {

void attackStep(Game& game);
void spawnStep(Game& game);
void infernoBlast(Game& game);
void autoKillStep(Game& game);

}  // namespace grendara
