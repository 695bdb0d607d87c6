// The cipher as a program of its own: dovadez, given the key and the file.
#include "platform/files/cipher_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace grendara {
namespace {

// Runs `program` with `arguments` as they are (never through a shell) and
// waits for it; its exit status, or -1 when it could not run or was killed.
// Its standard error goes to `errors`.
int runProgram(const std::string& program, const std::vector<std::string>& arguments,
               std::string& errors) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFds[2] = {-1, -1};
  if (::pipe2(pipeFds, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  }
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (pipeFds[1] >= 0) ::close(pipeFds[1]);
  if (pipeFds[0] >= 0) {
    if (spawned == 0) {
      // Only the first few lines matter; the rest is read and dropped.
      char buffer[1024];
      for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (errors.size() < 4096) errors.append(buffer, static_cast<std::size_t>(got));
      }
    }
    ::close(pipeFds[0]);
  }
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string runCipher(const SaveCipher& cipher, const std::string& file) {
  std::string errors;
  const int status = runProgram(cipher.program, {cipher.key, file}, errors);
  if (status == 0) return {};
  std::string why = "the dovadez cipher utility failed";
  // Its own first line says why, where a player sees it.
  const std::string first = errors.substr(0, errors.find('\n'));
  if (!first.empty()) why += " (" + first.substr(0, 120) + ")";
  return why;
}

}  // namespace grendara
