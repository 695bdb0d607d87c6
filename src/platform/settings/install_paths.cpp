// Finding the installed game's data from where its executable lies.
#include "platform/settings/install_paths.h"

namespace grendara {

// Places the music from where the executable lies on disk: runningProgram reads the /proc/self/exe
// link, giving an empty path on error, and findMusicDirectory judges the path it is handed, trying
// the build tree before the installed folder.
std::filesystem::path runningProgram() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

namespace {

bool sameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  // Compares the folders themselves, not their spelling, so a path through a link still matches; a
  // folder that does not exist counts as different.
  return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

MusicDirectory findMusicDirectory(const std::filesystem::path& ownExecutable,
                                  const std::filesystem::path& installed,
                                  const std::string& builtIn,
                                  const std::filesystem::path& buildTree) {
  std::error_code ec;
  const auto home = ownExecutable.parent_path();
  if (sameFolder(home, buildTree)) return {builtIn, std::filesystem::is_directory(builtIn, ec)};
  if (!ownExecutable.is_absolute() || installed.empty() || installed.is_absolute())
    return {installed.string(), false};
  // From /opt/g/bin/grendara, "../share/grendara/music" becomes /opt/g/share/grendara/music, the
  // name returned even when nothing is there.
  const auto folder = (home / installed).lexically_normal();
  const auto real = std::filesystem::canonical(folder, ec);
  if (ec || !std::filesystem::is_directory(real, ec)) return {folder.string(), false};
  return {real.string(), true};
}

}  // namespace grendara
