// Where the running program finds the data installed with it: the music
// tracks beside its own executable when it is installed, else where they were
// built. Settled once at start-up by the program, never by the game.
#pragma once

#include <filesystem>
#include <string>

namespace grendara {

// The running program's own executable, symbolic links resolved; empty when
// the system does not say.
std::filesystem::path runningProgram();

// The folder `installed` (relative to the folder of `ownExecutable`, as
// "../share/grendara/music" lies from an installed bin/) when it is one, so
// the game plays wherever its install was put; else `builtIn`. Without a
// closing "/".
std::string findMusicDirectory(const std::filesystem::path& ownExecutable,
                               const std::filesystem::path& installed, const std::string& builtIn);

}  // namespace grendara
