// SDL's keyboard events described as the keys the key map knows.
#pragma once

#include <SDL.h>

#include "platform/input/key_map.h"

namespace grendara {

// Looks at the event queue too: a keypad key's typed digit, if any, is
// already waiting right behind the key event.
KeyDown keyDownFromSdl(const SDL_KeyboardEvent& event);

}  // namespace grendara
