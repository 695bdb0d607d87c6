// How a run begins and how each new game begins.
#pragma once

#include "game/game.h"

namespace grendara {

// The program's entry: prepares the MIDI player, shows the title screen and
// the start menu, and starts the first game. Ends only through endProgram.
[[noreturn]] void programStart(Game& game);
// Sets the new-game values, picks a track, sets the play display, paints the
// first scene and starts the music; the turn cycle comes next.
Next startNewGame(Game& game);

}  // namespace grendara
