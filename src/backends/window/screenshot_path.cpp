// The screenshot's folder and file name.
#include "backends/window/screenshot_path.h"

#include <cstdio>

namespace grendara {

// Picks a folder from the places handed in, and builds a file name from a moment, counting up
// until the caller's check finds the name unused. The disk is reached only through the callbacks
// isDirectory and exists; with isDirectory unset, the folder is always currentDir, returned
// without a check.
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
    if (dir.back() != '/') dir += '/';
    dir += "Pictures";
    if (usable(dir)) return dir;
  }
  return places.currentDir;
}

std::string screenshotFileName(const std::tm& when, int taken) {
  char name[112];  // room for any int the fields could hold
  // std::tm counts years from 1900 and months from 0, so 124 and 2 print as 202403.
  const int n =
      std::snprintf(name, sizeof name, "grendara-%04d%02d%02d-%02d%02d%02d", when.tm_year + 1900,
                    when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
  std::string result(name, static_cast<std::size_t>(n));
  if (taken > 0) result += "-" + std::to_string(taken + 1);
  return result + ".png";
}

std::string freshScreenshotPath(const std::string& dir, const std::tm& when,
                                const std::function<bool(const std::string&)>& exists) {
  for (int taken = 0;; ++taken) {
    std::string path = dir + "/" + screenshotFileName(when, taken);
    if (!exists(path)) return path;
  }
}

}  // namespace grendara
