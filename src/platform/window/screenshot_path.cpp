// The screenshot's folder and file name.
#include "platform/window/screenshot_path.h"

#include <cstdio>

namespace grendara {

// A candidate counts only if it is non-empty and passes the caller's isDirectory; with no such
// function set, currentDir is returned, itself unchecked.
std::string screenshotDirectory(const ScreenshotPlaces& places) {
  auto usable = [&](const std::string& dir) {
    return !dir.empty() && places.isDirectory && places.isDirectory(dir);
  };
  if (places.picturesDir) {
    const std::string dir = places.picturesDir;
    if (usable(dir)) return dir;
  }
  if (places.home && *places.home) {
    std::string dir = places.home;
    // The test for an empty home above keeps back() valid; "/" gives "/Pictures".
    if (dir.back() != '/') dir += '/';
    dir += "Pictures";
    if (usable(dir)) return dir;
  }
  return places.currentDir;
}

std::string screenshotFileName(const std::tm& when) {
  char name[96];  // room for any int the fields could hold
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 202401.
  std::snprintf(name, sizeof name, "grendara-%04d%02d%02d-%02d%02d%02d.png", when.tm_year + 1900,
                when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  return name;
}

}  // namespace grendara
