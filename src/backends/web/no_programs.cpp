// A page runs no programs: every start of one fails as a missing program
// would, so the game's outside commands quietly do nothing there.
#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                            const posix_spawnattr_t*, char* const[], char* const[]) {
  return ENOENT;
}
