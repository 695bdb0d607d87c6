// Xlib's own handler ends the program with status 1 on any protocol error.
// Requests that SDL has queued for our window can reach the server after the
// window was destroyed while the game shuts down; such a BadWindow means
// nothing to the player and must not turn a clean end into a failure. SDL
// lays a handler of its own over the one it finds when it starts, passes it
// every error, and puts it back as it shuts down, just before it closes its
// connections and the errors still owed on them arrive: ours is installed
// first, so it is that one.
//
// A connection that breaks goes to two more handlers: one for the process,
// which by default prints a line and exits, and then one for the display,
// which by default exits. Ours both return: the call that met the broken
// connection comes back failed, as does every later one (closing the display
// too), and the backend ends the run at its next look at the window.
#include "backends/window/x_errors.h"

#include <atomic>

#ifdef GRENDARA_HAVE_X11
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace grendara {
namespace {

std::atomic<bool> displayGone{false};

}  // namespace

bool displayWentAway() {
  return displayGone.load();
}

#ifdef GRENDARA_HAVE_X11
namespace {

XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

#ifdef GRENDARA_HAVE_X11_EXIT_HANDLER
int onBrokenConnection(Display*) {
  displayGone = true;
  return 0;
}

void liveOn(Display*, void*) {}
#endif

}  // namespace

void passOverErrorsOfGoneWindows() {
  static const bool installed = [] {
    previousHandler = XSetErrorHandler(onXError);
    return true;
  }();
  (void)installed;
}

void outliveTheDisplay(SDL_Window* window) {
#ifdef GRENDARA_HAVE_X11_EXIT_HANDLER
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // The process's handler must return too: Xlib's own never does.
  XSetIOErrorHandler(onBrokenConnection);
  XSetIOErrorExitHandler(info.info.x11.display, liveOn, nullptr);
#else
  (void)window;
#endif
}
#else
void passOverErrorsOfGoneWindows() {}
void outliveTheDisplay(SDL_Window*) {}
#endif

}  // namespace grendara
