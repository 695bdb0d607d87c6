// The quit question and the closing credits.
#pragma once

#include "game/game.h"

namespace grendara {

// Asks whether to quit; "y" shows the credits, stops the music and ends the
// program, any other answer repaints the scene and play goes on.
void quitScreen(Game& game);

}  // namespace grendara
