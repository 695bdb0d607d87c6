// Reading the files the game is given or looks for (fonts, settings, key
// scripts, the soundfont and tracks) only when they are regular files of a
// sane size: a folder, a device or a pipe would never end or never answer.
// Writing only where the bytes are taken without waiting, and telling
// whether two names are one file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace grendara {

// Empty when `path` is a regular file of at most `limit` bytes; else why not,
// in a few words ("it is a folder, not a file", or the system's reason). Never blocks.
std::string whyNotReadable(const std::string& path, std::size_t limit);

// The whole file into `bytes`, under the same rule; false with `why` set.
bool readRegularFile(const std::string& path, std::size_t limit, std::string& bytes,
                     std::string& why);

// Empty when `path` can take an output without waiting: a regular file, a
// name not taken yet in a folder that is there, a device (/dev/null,
// /dev/full, a terminal), or the program's own standard output or error
// whatever they are (/dev/stdout on a pipe). Else why not, in a few words ("it
// is a pipe, not a file", or the system's reason). Opens nothing.
std::string whyNotWritable(const std::string& path);

// What a name stands for, to tell whether two names are one file: a file that
// is there by its device and inode, one that is not there yet by the path it
// would be made at (through links and "..").
struct FileIdentity {
  bool exists = false;
  bool regular = false;  // a regular file, which a writer would write over
  std::uint64_t device = 0, inode = 0;
  std::string where;  // the path it would be made at, when it is not there
};

FileIdentity identifyFile(const std::string& path);
// The file standard input reads from.
FileIdentity identifyStandardInput();

// Whether writing one of `a` and `b` could write over the other: both the very
// regular file, or both not there yet and to be made at the same path.
// Devices and pipes are never the same file: nothing is written over in them.
bool sameFile(const FileIdentity& a, const FileIdentity& b);

}  // namespace grendara
