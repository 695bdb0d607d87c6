// The save-file cipher, settled once at start-up: the game's one setting, its
// five-digit key, and where the dovadez utility that scrambles saves is found.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace grendara {

// How a save file is scrambled: the dovadez program (empty when it was not
// found) and the key it is given.
struct SaveCipher {
  std::string program;
  std::string key;
};

// The key when neither the environment nor the settings file names one.
inline constexpr std::string_view kDefaultCipherKey = "27182";
// The environment variable that overrides the settings file.
inline constexpr const char* kCipherKeyVariable = "GRENDARA_CIPHER_KEY";

// Exactly five decimal digits.
bool isCipherKey(std::string_view text);

// $XDG_CONFIG_HOME/grendara/settings, else $HOME/.config/grendara/settings;
// empty when neither variable gives an absolute directory.
std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home);

// The value of the last "cipher-key = NNNNN" line of a settings file's text,
// as written; nullopt when there is none. Blank lines and "#" comments are skipped.
std::optional<std::string> cipherKeyLine(std::string_view settingsText);

// The key from the environment value, else the settings file, else the
// default. A value that is not five digits is passed over with one warning
// line on `warnings`; an empty environment value counts as unset.
std::string chooseCipherKey(const char* environmentValue, const std::filesystem::path& settingsFile,
                            std::ostream& warnings);

// dovadez beside `ownExecutable` first, else in the game's install directory;
// empty when neither has it. PATH is never searched.
std::string findCipherProgram(const std::filesystem::path& ownExecutable,
                              const std::filesystem::path& installDirectory);

// The run's cipher, from the process itself: the key from the environment,
// the settings file under the config home, or the default (any warning on
// `warnings`), and the dovadez beside the running program, else where the
// game installs it.
SaveCipher findSaveCipher(std::ostream& warnings);

}  // namespace grendara
