// Looks for the X extensions through which OpenGL reaches a graphics card.
#include "platform/window/direct_rendering.h"

#ifdef GRENDARA_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <initializer_list>
#endif

namespace grendara {

bool mayDrawOnAGraphicsCard(SDL_Window* window) {
#ifdef GRENDARA_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // Mesa's drivers come through DRI3 or DRI2, NVIDIA's through its own.
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, extension, &opcode, &event, &error)) return true;
  }
  return false;
#else
  (void)window;
  return true;
#endif
}

}  // namespace grendara
