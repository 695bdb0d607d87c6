// Whether the window's display draws with a graphics card, found out without
// making an OpenGL context: trying one on a machine without a card loads a
// whole OpenGL done on the CPU, tens of megabytes and a long start, only to
// throw it away.
#pragma once

#include <SDL.h>

namespace grendara {

// True when the window's display can hand drawing to a graphics card: an X
// server that offers direct rendering (DRI3 or DRI2; a virtual server such as
// Xvfb offers neither), a Wayland session on a machine with a render node, or
// a system whose renderers are always the card's. False when nothing says so.
bool hasGraphicsCard(SDL_Window* window);

}  // namespace grendara
