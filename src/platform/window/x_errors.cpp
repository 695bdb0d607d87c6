// Xlib's own handler ends the program with status 1 on any protocol error.
// Requests that SDL has queued for our window can reach the server after the
// window was destroyed while the game shuts down; such a BadWindow means
// nothing to the player and must not turn a clean end into a failure.
#include "platform/window/x_errors.h"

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
  const XErrorHandler before = XSetErrorHandler(onXError);
  if (before != onXError) previousHandler = before;
}
#else
void passOverErrorsOfGoneWindows() {}
#endif

}  // namespace grendara
