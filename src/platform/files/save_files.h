// Saved games on disk, kept safe. A save writes the new game beside the old
// one under a temporary name, scrambles it there and only then renames it
// over the old save, so the old one stays whole until the new one is. A load
// never writes the file it reads: it unscrambles a private copy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/settings/settings.h"

namespace grendara {

// A `name` with no folder in it lives in the cipher's saves folder, when it
// has one: a save makes the folder (private to the player) when missing, and
// a load falls back on the working folder's file when the saves folder has
// none of that name. A name with a folder in it means what it says.

// Replaces `name` with `text` scrambled by `cipher`, all or nothing.
FileOutcome saveScrambledFile(const std::string& name, std::string_view text,
                              const SaveCipher& cipher);

// Reads `name` unscrambled by `cipher` into `text`: only a regular file of at
// most `limit` bytes, and without writing it or its folder.
FileOutcome loadScrambledFile(const std::string& name, std::size_t limit, const SaveCipher& cipher,
                              std::string& text);

}  // namespace grendara
