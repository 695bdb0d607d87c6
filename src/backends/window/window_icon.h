// The window's icon: the game's bear, drawn at build time as the desktop's
// icons are, handed to the window manager when the window opens.
#pragma once

#include <SDL.h>

namespace grendara {

// The bear's picture, kWindowIconSize pixels across and down, four bytes a
// pixel (red, green, blue, alpha) row by row; the build draws it.
extern const int kWindowIconSize;
extern const unsigned char kWindowIconRgba[];

// Gives `window` the bear as its icon.
void showBearIcon(SDL_Window* window);

}  // namespace grendara
