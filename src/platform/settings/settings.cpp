// Settling the run's settings and finding the dovadez utility.
#include "platform/settings/settings.h"

#include <unistd.h>

#include <cstdlib>
#include <ostream>

#include "platform/settings/default_settings.h"
#include "platform/settings/install_paths.h"
#include "platform/settings/settings_file.h"

namespace grendara {
namespace {

constexpr const char* kCipherProgramName = "dovadez";

bool isProgram(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home) {
  // A relative XDG_CONFIG_HOME is to be ignored, as if it were unset.
  if (xdgConfigHome && *xdgConfigHome == '/')
    return std::filesystem::path(xdgConfigHome) / "grendara" / "settings";
  if (home && *home == '/')
    return std::filesystem::path(home) / ".config" / "grendara" / "settings";
  return {};
}

std::filesystem::path savesFolderPath(const char* xdgDataHome, const char* home) {
  // A relative XDG_DATA_HOME is to be ignored, as if it were unset.
  if (xdgDataHome && *xdgDataHome == '/')
    return std::filesystem::path(xdgDataHome) / "grendara" / "saves";
  if (home && *home == '/')
    return std::filesystem::path(home) / ".local" / "share" / "grendara" / "saves";
  return {};
}

Settings readSettings(const char* environmentKey, const std::filesystem::path& settingsFile,
                      std::ostream& warnings) {
  const SettingsFile file = readSettingsFile(settingsFile, warnings);
  Settings settings{std::string(kDefaultCipherKey), file.preferences};
  if (file.cipherKey) settings.cipherKey = *file.cipherKey;
  if (environmentKey && *environmentKey) {
    if (isCipherKey(environmentKey))
      settings.cipherKey = environmentKey;
    else
      warnings << "grendara: ignoring " << kCipherKeyVariable << ": the key must be five digits\n";
  }
  return settings;
}

Settings loadSettings(std::ostream& warnings) {
  const auto file = settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  const Settings settings = readSettings(std::getenv(kCipherKeyVariable), file, warnings);
  writeDefaultSettings(file, warnings);  // only when there is none yet
  return settings;
}

std::string findCipherProgram(const std::filesystem::path& ownExecutable,
                              const std::filesystem::path& installDirectory) {
  // Never from PATH: a program planted earlier on the path would run with the
  // player's rights at every save.
  for (const std::filesystem::path& directory :
       {ownExecutable.empty() ? std::filesystem::path() : ownExecutable.parent_path(),
        installDirectory}) {
    if (directory.empty()) continue;
    const auto candidate = directory / kCipherProgramName;
    if (isProgram(candidate)) return candidate.string();
  }
  return {};
}

SaveCipher findSaveCipher(const std::string& key) {
  SaveCipher cipher;
  cipher.program = findCipherProgram(runningProgram(), GRENDARA_INSTALL_BINDIR);
  cipher.key = key;
  return cipher;
}

}  // namespace grendara
