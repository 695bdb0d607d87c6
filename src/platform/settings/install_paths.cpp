// Finding the installed game's data from where its executable lies.
#include "platform/settings/install_paths.h"

namespace grendara {

std::filesystem::path runningProgram() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

std::string findMusicDirectory(const std::filesystem::path& ownExecutable,
                               const std::filesystem::path& installed, const std::string& builtIn) {
  if (!ownExecutable.is_absolute() || installed.empty() || installed.is_absolute()) return builtIn;
  std::error_code ec;
  const auto folder = std::filesystem::canonical(ownExecutable.parent_path() / installed, ec);
  if (ec || !std::filesystem::is_directory(folder, ec)) return builtIn;
  return folder.string();
}

}  // namespace grendara
