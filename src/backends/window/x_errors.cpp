// Xlib's own handler ends the program with status 1 on any protocol error.
// Requests that SDL has queued for our window can reach the server after the
// window was destroyed while the game shuts down; such a BadWindow means
// nothing to the player and must not turn a clean end into a failure. SDL
// lays a handler of its own over the one it finds when it starts, passes it
// every error, and puts it back as it shuts down, just before it closes its
// connections and the errors still owed on them arrive: ours is installed
// first, so it is that one.
#include "backends/window/x_errors.h"

#ifdef GRENDARA_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace grendara {

#ifdef GRENDARA_HAVE_X11
namespace {

XErrorHandler previousHandler = nullptr;

int onXError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

void passOverErrorsOfGoneWindows() {
  static const bool installed = [] {
    previousHandler = XSetErrorHandler(onXError);
    return true;
  }();
  (void)installed;
}
#else
void passOverErrorsOfGoneWindows() {}
#endif

}  // namespace grendara
