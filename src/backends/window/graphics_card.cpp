// Asks the display, not OpenGL, whether a graphics card is there to draw with.
#include "backends/window/graphics_card.h"

#include <SDL_syswm.h>

#include <filesystem>
#include <string>
#include <system_error>

#ifdef GRENDARA_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace grendara {
namespace {

// A GPU's render node, which only a real card (or a virtual one that draws on
// the host's) provides.
bool hasRenderNode() {
  std::error_code error;
  for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

#ifdef GRENDARA_HAVE_X11
bool offersDirectRendering(Display* display) {
  if (!display) return false;
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
         XQueryExtension(display, "DRI2", &opcode, &event, &error);
}
#endif

}  // namespace

bool hasGraphicsCard(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return false;
  switch (info.subsystem) {
    case SDL_SYSWM_X11:
#ifdef GRENDARA_HAVE_X11
      return offersDirectRendering(info.info.x11.display);
#else
      return hasRenderNode();
#endif
    case SDL_SYSWM_WAYLAND:
    case SDL_SYSWM_KMSDRM:
      return hasRenderNode();
    case SDL_SYSWM_UNKNOWN:
      return false;
    default:
      // Windows, macOS and the like: their renderers are the card's.
      return true;
  }
}

}  // namespace grendara
