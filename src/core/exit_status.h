// How the program ends when it cannot run as asked: its exit statuses, and
// the one line that tells why.
#pragma once

#include <ostream>
#include <string>

namespace grendara {

// Exit statuses: 0 the game ended (quit, the menu's exit, the script used up,
// the window closed, the display gone, SIGTERM, SIGINT, SIGHUP); 1 a file the
// run was asked to leave behind, or the help or version text, could not be
// written; 2 a bad command line, key script or font, no display, or files of
// the run that clash (two of them the same file, an output that is a folder
// or a pipe).
inline constexpr int kOutputFailed = 1;
inline constexpr int kUsageError = 2;

// "grendara: MESSAGE" as one line on `errors`; the status to exit with.
int failWith(std::ostream& errors, const std::string& message, int status = kUsageError);

}  // namespace grendara
