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

// grendara-YYYYMMDD-HHMMSS.png for the local time `when`.
std::string screenshotFileName(const std::tm& when);

}  // namespace grendara
