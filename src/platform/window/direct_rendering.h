// Whether the window's display may draw OpenGL on a graphics card at all.
// Asking OpenGL itself tells for sure, at a price where the answer is no: the
// CPU's OpenGL loads a compiler and starts threads that stay to the end.
#pragma once

#include <SDL.h>

namespace grendara {

// False only for an X server that offers no direct rendering (a virtual
// server, or one across the network), where OpenGL is drawn on the CPU; true
// wherever that cannot be told without OpenGL.
bool mayDrawOnAGraphicsCard(SDL_Window* window);

}  // namespace grendara
