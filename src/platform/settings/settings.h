// The run's settings, settled once at start-up: the settings file under the
// player's config home (written with its defaults on the first start), the
// save-file cipher key, and where the dovadez utility that scrambles saves is found.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/files/cipher_key.h"
#include "platform/settings/preferences.h"

namespace grendara {

// How a save file is scrambled: the dovadez program (empty when it was not
// found) and the key it is given; and the folder a save named without a
// folder lives in (empty: the working folder).
struct SaveCipher {
  std::string program;
  std::string key;
  std::string savesFolder{};
};

// The key when neither the environment nor the settings file names one.
inline constexpr std::string_view kDefaultCipherKey = "27182";
// The environment variable that overrides the settings file.
inline constexpr const char* kCipherKeyVariable = "GRENDARA_CIPHER_KEY";

// $XDG_CONFIG_HOME/grendara/settings, else $HOME/.config/grendara/settings;
// empty when neither variable gives an absolute directory.
std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home);

// $XDG_DATA_HOME/grendara/saves, else $HOME/.local/share/grendara/saves;
// empty when neither variable gives an absolute directory.
std::filesystem::path savesFolderPath(const char* xdgDataHome, const char* home);

struct Settings {
  std::string cipherKey;
  Preferences preferences;
};

// The settings file's preferences and cipher key (all defaults when there is
// no file), with the environment's key over the file's. A key that is not
// five digits is passed over with one warning line on `warnings`, as is every
// bad line of the file; an empty environment value counts as unset.
Settings readSettings(const char* environmentKey, const std::filesystem::path& settingsFile,
                      std::ostream& warnings);

// The run's settings, from the process itself: the environment's key and the
// settings file under the config home. When there is no settings file yet,
// the commented default one is written there.
Settings loadSettings(std::ostream& warnings);

// dovadez beside `ownExecutable` first, else in the game's install directory;
// empty when neither has it. PATH is never searched.
std::string findCipherProgram(const std::filesystem::path& ownExecutable,
                              const std::filesystem::path& installDirectory);

// The run's cipher: `key`, and the dovadez beside the running program, else
// where the game installs it.
SaveCipher findSaveCipher(const std::string& key);

}  // namespace grendara
