// Where F12 saves a screenshot: the pictures folder, named after the moment.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace grendara {

struct ScreenshotPlaces {
  const char* picturesDir = nullptr;  // $XDG_PICTURES_DIR, or null
  const char* home = nullptr;         // $HOME, or null
  std::string currentDir;
  std::function<bool(const std::string&)> isDirectory;
};

// The folder: $XDG_PICTURES_DIR, else $HOME/Pictures, each only when it is a
// directory, else the current directory.
std::string screenshotDirectory(const ScreenshotPlaces& places);

// grendara-YYYYMMDD-HHMMSS.png for the local time `when`; a second picture
// of the same second is -2, a third -3, and so on (`taken` is how many of
// that second are there already).
std::string screenshotFileName(const std::tm& when, int taken = 0);

// The first screenshot name of that second in `dir` for which `exists` is
// false, so a picture never replaces an earlier one.
std::string freshScreenshotPath(const std::string& dir, const std::tm& when,
                                const std::function<bool(const std::string&)>& exists);

}  // namespace grendara
