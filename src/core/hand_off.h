// The one loop that drives the game's hand-offs, step after step.
#pragma once

#include "game/game.h"

namespace grendara {

// Runs hand-offs from `first` until the program ends (ProgramEnd is thrown).
[[noreturn]] void runHandOffs(Game& game, Next first);

}  // namespace grendara
