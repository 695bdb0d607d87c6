// The screens before play: the title screen and the start menu.
#pragma once

#include "core/game.h"

namespace grendara {

// Ends in the start menu; returns when the player chooses to play.
void showTitleScreen(Game& game);
// Returns when the player chooses to play; ends the program on its exit choice.
void showStartMenu(Game& game);

}  // namespace grendara
