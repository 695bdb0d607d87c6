// Where F12 saves its screenshot and what the file is called.
#include "backends/window/screenshot_path.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace grendara {
namespace {

// Checks the folder choice, the file name and the numbering of repeats without touching the disk:
// the exists callbacks only look a path up in a std::set. Folder and name are tested apart, then
// the last test joins a given folder and the name through freshScreenshotPath.
TEST(ScreenshotPath, PicturesFolderThenHomePicturesThenCurrentDirectory) {
  // /home/bob is listed but /home/bob/Pictures is not, so that home falls through to /work. /work
  // is not listed either: the last resort is taken even though exists would deny it.
  const std::set<std::string> dirs = {"/x/pics", "/home/ann/Pictures", "/home/bob"};
  auto exists = [&](const std::string& d) { return dirs.count(d) > 0; };
  struct Case {
    const char* name;
    const char* pictures;
    const char* home;
    std::string expected;
  };
  const Case cases[] = {
      {"pictures folder set", "/x/pics", "/home/ann", "/x/pics"},
      {"pictures folder unset", nullptr, "/home/ann", "/home/ann/Pictures"},
      {"pictures folder empty", "", "/home/ann", "/home/ann/Pictures"},
      {"pictures folder missing", "/gone", "/home/ann", "/home/ann/Pictures"},
      {"home with a trailing slash", nullptr, "/home/ann/", "/home/ann/Pictures"},
      {"no Pictures in home", nullptr, "/home/bob", "/work"},
      {"no home", nullptr, nullptr, "/work"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screenshotDirectory({c.pictures, c.home, "/work", exists}), c.expected) << c.name;
  }
}

TEST(ScreenshotPath, FileNameIsTheLocalDateAndTimeZeroPadded) {
  std::tm when{};
  // std::tm counts years from 1900 and months from 0, so tm_mon 11 below is December.
  when.tm_year = 2025 - 1900;
  when.tm_mon = 0;  // January
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 3;
  EXPECT_EQ(screenshotFileName(when), "grendara-20250107-090503.png");
  when.tm_mon = 11;
  when.tm_mday = 31;
  when.tm_hour = 23;
  when.tm_min = 59;
  when.tm_sec = 59;
  EXPECT_EQ(screenshotFileName(when), "grendara-20251231-235959.png");
}

TEST(ScreenshotPath, ASecondPictureOfTheSameSecondNeverReplacesTheFirst) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mday = 1;
  std::set<std::string> there;
  auto exists = [&](const std::string& p) { return there.count(p) > 0; };
  for (const char* expected :
       {"/p/grendara-20260101-000000.png", "/p/grendara-20260101-000000-2.png",
        "/p/grendara-20260101-000000-3.png"}) {
    const std::string path = freshScreenshotPath("/p", when, exists);
    EXPECT_EQ(path, expected);
    // Marks the path as taken, so the next round must move on: the plain name, then -2, then -3.
    there.insert(path);
  }
}

}  // namespace
}  // namespace grendara
