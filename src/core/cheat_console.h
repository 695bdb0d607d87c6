// The cheat console: a typed phrase switches a cheat on or off.
#pragma once

#include "game/game.h"

namespace grendara {

// Reads a phrase on row 24 and applies it; the scene is repainted whatever was typed.
void cheatConsole(Game& game);

}  // namespace grendara
