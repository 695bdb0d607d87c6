// The game's flashes: for a moment the whole background shows one colour.
// With the no-flash comfort setting a thin frame of that colour around the
// view stands in for it, for the same time; all else stays the same.
#pragma once

#include "game/game.h"

namespace grendara {

// Black text, and the background (or the frame) in `colour`, at once.
void startFlash(Game& game, int colour);
// White text on black again, and the picture as it was before the flash.
void endFlash(Game& game);

}  // namespace grendara
