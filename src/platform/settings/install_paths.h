// Where the running program finds the data installed with it: the music
// tracks beside its own executable when it is installed, where they were
// built when it runs in its build tree. Settled once at start-up by the
// program, never by the game.
#pragma once

#include <filesystem>
#include <string>

namespace grendara {

// The running program's own executable, symbolic links resolved; empty when
// the system does not say.
std::filesystem::path runningProgram();

// Where the tracks are looked for, without a closing "/", and whether that
// folder is there.
struct MusicDirectory {
  std::string path;
  bool found = false;
};

// `builtIn` when `ownExecutable` lies in the folder `buildTree` (the program
// runs where it was built); else only the folder `installed` (relative to the
// folder of `ownExecutable`, as "../share/grendara/music" lies from an
// installed bin/), so the game plays wherever its install was put and never
// from the tree it was built in.
MusicDirectory findMusicDirectory(const std::filesystem::path& ownExecutable,
                                  const std::filesystem::path& installed,
                                  const std::string& builtIn,
                                  const std::filesystem::path& buildTree);

}  // namespace grendara
