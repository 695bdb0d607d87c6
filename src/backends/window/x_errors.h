// X protocol errors about a window that is already gone (the window manager
// closed it, or SDL tears it down while the server still has requests for it)
// are passed over; every other X error is left to the handler before ours.
// Losing the X server altogether is noted rather than the end of the program.
#pragma once

struct SDL_Window;

namespace grendara {

// Installs the handler once for the process, before SDL starts (SDL passes
// errors on to it and puts it back when it shuts down); harmless to call
// again, and a no-op in a build without Xlib.
void passOverErrorsOfGoneWindows();

// From now on the connection of `window`'s display breaking (the X server
// ended or was killed) is only noted, for displayWentAway() to tell; the
// run ends as a closed window does. A no-op for a window not on X, or with
// an Xlib too old to let the program live on.
void outliveTheDisplay(SDL_Window* window);
bool displayWentAway();

}  // namespace grendara
