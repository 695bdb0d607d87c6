// Reading the files the game is given or looks for (fonts, settings, key
// scripts, the soundfont and tracks) only when they are regular files of a
// sane size: a folder, a device or a pipe would never end or never answer.
#pragma once

#include <cstddef>
#include <string>

namespace grendara {

// Empty when `path` is a regular file of at most `limit` bytes; else why not,
// in a few words ("it is a folder, not a file", or the system's reason). Never blocks.
std::string whyNotReadable(const std::string& path, std::size_t limit);

// The whole file into `bytes`, under the same rule; false with `why` set.
bool readRegularFile(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& why);

}  // namespace grendara
