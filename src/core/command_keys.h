// The command keys: the sight's erase, the shot's cooldown, the interval
// keys, quitting, the cheat console, bombs, landing, medikits and the fire key.
#pragma once

#include "game/game.h"

namespace grendara {

Next handleCommandKey(Game& game);

}  // namespace grendara
