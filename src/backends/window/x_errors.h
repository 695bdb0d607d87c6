// X protocol errors about a window that is already gone (the window manager
// closed it, or SDL tears it down while the server still has requests for it)
// are passed over; every other X error is left to the handler before ours.
#pragma once

namespace grendara {

// Installs the handler once for the process, before SDL starts (SDL passes
// errors on to it and puts it back when it shuts down); harmless to call
// again, and a no-op in a build without Xlib.
void passOverErrorsOfGoneWindows();

}  // namespace grendara
