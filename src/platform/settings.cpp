// Reading the cipher key setting and finding the dovadez utility.
#include "platform/settings.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/regular_file.h"

namespace grendara {
namespace {

constexpr const char* kCipherProgramName = "dovadez";
// A settings file is a few lines: far more is no settings file.
constexpr std::size_t kSettingsFileLimit = 64 * 1024;

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool isProgram(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool isCipherKey(std::string_view text) {
  return text.size() == 5 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home) {
  // A relative XDG_CONFIG_HOME is to be ignored, as if it were unset.
  if (xdgConfigHome && *xdgConfigHome == '/')
    return std::filesystem::path(xdgConfigHome) / "grendara" / "settings";
  if (home && *home == '/')
    return std::filesystem::path(home) / ".config" / "grendara" / "settings";
  return {};
}

std::optional<std::string> cipherKeyLine(std::string_view settingsText) {
  std::optional<std::string> value;
  std::istringstream lines{std::string(settingsText)};
  std::string line;
  while (std::getline(lines, line)) {
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    if (trimmed(text.substr(0, equals)) != "cipher-key") continue;
    value = std::string(trimmed(text.substr(equals + 1)));
  }
  return value;
}

std::string chooseCipherKey(const char* environmentValue, const std::filesystem::path& settingsFile,
                            std::ostream& warnings) {
  if (environmentValue && *environmentValue) {
    if (isCipherKey(environmentValue)) return environmentValue;
    warnings << "grendara: ignoring " << kCipherKeyVariable << ": the key must be five digits\n";
  }
  if (!settingsFile.empty()) {
    std::string text, why;
    std::error_code ec;
    if (readRegularFile(settingsFile.string(), kSettingsFileLimit, text, why)) {
      if (auto value = cipherKeyLine(text)) {
        if (isCipherKey(*value)) return *value;
        warnings << "grendara: ignoring cipher-key in " << settingsFile.string()
                 << ": the key must be five digits\n";
      }
    } else if (std::filesystem::exists(settingsFile, ec)) {
      // A settings file that is there but no settings file (a folder, a
      // device, far too large) is passed over, and said so once.
      warnings << "grendara: ignoring " << settingsFile.string() << " (" << why << ")\n";
    }
  }
  return std::string(kDefaultCipherKey);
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

SaveCipher findSaveCipher(std::ostream& warnings) {
  SaveCipher cipher;
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  cipher.program = findCipherProgram(ec ? std::filesystem::path() : self, GRENDARA_INSTALL_BINDIR);
  cipher.key = chooseCipherKey(
      std::getenv(kCipherKeyVariable),
      settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), warnings);
  return cipher;
}

}  // namespace grendara
