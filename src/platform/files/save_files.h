// Saved games on disk, kept safe. A save writes the new game beside the old
// one under a temporary name, scrambles it there and only then renames it
// over the old save, so the old one stays whole until the new one is. A load
// never writes the file it reads: it unscrambles a private copy.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/settings/settings.h"

namespace grendara {

// Replaces `name` with `text` scrambled by `cipher`, all or nothing.
FileOutcome saveScrambledFile(const std::string& name, std::string_view text,
                              const SaveCipher& cipher);

// Reads `name` unscrambled by `cipher` into `text`: only a regular file of at
// most `limit` bytes, and without writing it or its folder.
FileOutcome loadScrambledFile(const std::string& name, std::size_t limit, const SaveCipher& cipher,
                              std::string& text);

// Runs `program` with `arguments` as they are (never through a shell) and
// waits for it; its exit status, or -1 when it could not run or was killed.
// Its standard error goes to `errors` when given (else it is the game's own).
int runProgram(const std::string& program, const std::vector<std::string>& arguments,
               std::string* errors = nullptr);

}  // namespace grendara
