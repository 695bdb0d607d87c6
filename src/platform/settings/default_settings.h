// The settings file the game writes on its first start: every key with a
// comment on what it means, its values and its default, and its line
// commented out, so the defaults hold until the player changes one.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace grendara {

std::string defaultSettingsText();

// Writes the default settings file at `path` when nothing is there, making
// its folders (mode 0700) as needed. Never replaces a file and never follows
// a link planted there; a failure is one line on `warnings` and no more.
void writeDefaultSettings(const std::filesystem::path& path, std::ostream& warnings);

}  // namespace grendara
