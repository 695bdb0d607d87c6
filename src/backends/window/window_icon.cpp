// Handing the bear's picture to the window as its icon.
#include "backends/window/window_icon.h"

namespace grendara {

void showBearIcon(SDL_Window* window) {
  // SDL only reads the pixels: it copies them into the window's icon.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<unsigned char*>(kWindowIconRgba), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // a window without its icon still plays
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace grendara
