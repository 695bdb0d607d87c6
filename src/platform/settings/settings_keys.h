// The settings file's keys, one row each: what a line sets, how its value is
// read and written, and what the file's comments say about it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/settings/preferences.h"

namespace grendara {

// What a settings file holds: the save-file cipher key, when it names one,
// and the preferences, each at its default unless a line sets it.
struct SettingsFile {
  std::optional<std::string> cipherKey;
  Preferences preferences;

  bool operator==(const SettingsFile&) const = default;
};

struct SettingKey {
  const char* name;
  // The comment above the key in the default settings file: what it means,
  // its values and its default, a line each.
  const char* about;
  // Sets the key from a line's value; empty when the value is good, else
  // what is wrong with it, and nothing is set.
  std::string (*set)(SettingsFile& settings, std::string_view value);
  // Back to the default.
  void (*reset)(SettingsFile& settings);
  // The value as a line would give it (the default's for a key not set).
  std::string (*shown)(const SettingsFile& settings);
  // A yes/no key gives the command line an option for each value, --NAME and
  // --no-NAME unless the row names others, with a line of --help each (one
  // saying what the setting's line would when the row gives none).
  const char* yesOption = nullptr;
  const char* yesHelp = nullptr;
  const char* noOption = nullptr;
  const char* noHelp = nullptr;
};

// `text` in single quotes for a warning: at most its first 80 bytes (never
// half a UTF-8 character), followed by "..." and "(cut short)" when that is not all.
std::string quotedSetting(std::string_view text);

std::span<const SettingKey> settingKeys();
// nullptr for a key the game does not know.
const SettingKey* findSettingKey(std::string_view name);

}  // namespace grendara
