// Reading the settings file: "key = value" lines, blank lines and "#"
// comments; every line that sets nothing the game knows is named, with what
// is wrong with it, and the rest of the file still counts.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/settings/settings_keys.h"

namespace grendara {

// A settings file is a few lines: far more is no settings file.
inline constexpr std::size_t kSettingsFileLimit = 64 * 1024;

// The settings of `text`. A later line for a key wins over an earlier one;
// a bad line (no "=", an unknown key, a bad value) is one line on `warnings`,
// "grendara: FILE:LINE: what is wrong", and leaves its key at the default.
SettingsFile parseSettings(std::string_view text, const std::string& fileName,
                           std::ostream& warnings);

// The settings file at `path`, or all defaults when there is none. One that
// is there but no regular file of sane size is passed over with one line.
SettingsFile readSettingsFile(const std::filesystem::path& path, std::ostream& warnings);

}  // namespace grendara
