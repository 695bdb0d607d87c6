// The screens before play: the title screen and the start menu. Neither
// touches the game's state; they only draw and read the player's line.
#pragma once

#include "platform/platform.h"

namespace grendara {

// Shown once per run; ends in the start menu and returns when the player
// chooses to play.
void showTitleScreen(Platform& p);
// Returns when the player chooses to play; ends the program on its exit
// choice and shows the preview (then itself again) on the preview choice.
void showStartMenu(Platform& p);

}  // namespace grendara
