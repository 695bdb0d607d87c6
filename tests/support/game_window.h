// The game in a real window on a desktop of the test's own, met as a player
// meets it: started, typed into, its picture read back at the game's size
// and held against the headless picture of the same game, then closed.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/window/letterbox.h"
#include "support/replay.h"
#include "support/run_game.h"
#include "support/x_server.h"

// Closing the window as a window manager does takes Xlib.
#ifdef GRENDARA_HAVE_X11

namespace grendara::testing {

// Each pixel of `pic` `sx` pixels wide and `sy` tall.
inline Picture enlarged(const Picture& pic, int sx, int sy) {
  Picture big;
  big.width = pic.width * sx;
  big.height = pic.height * sy;
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) {
      const auto c = pic.at(x / sx, y / sy);
      big.rgb.insert(big.rgb.end(), c.begin(), c.end());
    }
  return big;
}

// The part of a window that shows the game's `gameWidth` x `gameHeight`
// picture, as the window is scaling it (by whole pixels unless asked to fit
// 4:3); the rest is black bars.
struct PictureArea {
  double x = 0, y = 0, width = 0, height = 0;
  bool holds(int px, int py) const {
    return px >= std::floor(x) && px < std::ceil(x + width) && py >= std::floor(y) &&
           py < std::ceil(y + height);
  }
};
inline PictureArea pictureArea(int windowWidth, int windowHeight, int gameWidth, int gameHeight,
                               Scaling scaling = Scaling::integer) {
  if (scaling == Scaling::integer) {
    const Rect r = integerLayout(windowWidth, windowHeight, gameWidth, gameHeight).picture;
    return {double(r.x), double(r.y), double(r.w), double(r.h)};
  }
  const double w = std::min<double>(windowWidth, windowHeight * 4.0 / 3.0);
  const double h = w * 3.0 / 4.0;
  return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

// The game's `width` x `height` picture in a window's: each game pixel read
// at its centre, which undoes any scaling that keeps pixels sharp.
inline Picture unscale(const WindowPicture& window, int width, int height) {
  Picture pic;
  if (window.rgb.empty() || width <= 0 || height <= 0) return pic;
  const PictureArea area = pictureArea(window.width, window.height, width, height);
  pic.width = width;
  pic.height = height;
  pic.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const int wy =
        std::min(window.height - 1, static_cast<int>(area.y + (y + 0.5) * area.height / height));
    for (int x = 0; x < width; ++x) {
      const int wx =
          std::min(window.width - 1, static_cast<int>(area.x + (x + 0.5) * area.width / width));
      const std::uint32_t c = window.at(wx, wy);
      std::uint8_t* p = &pic.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      p[0] = static_cast<std::uint8_t>(c >> 16);
      p[1] = static_cast<std::uint8_t>(c >> 8);
      p[2] = static_cast<std::uint8_t>(c);
    }
  }
  return pic;
}

// The window's own picture, at its own size.
inline Picture wholeWindow(const WindowPicture& window) {
  Picture pic;
  pic.width = window.width;
  pic.height = window.height;
  for (std::uint32_t c : window.rgb)
    pic.rgb.insert(pic.rgb.end(),
                   {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                    static_cast<std::uint8_t>(c)});
  return pic;
}

inline bool writePicture(const Picture& pic, const std::filesystem::path& path) {
  if (pic.rgb.empty()) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pic.width);
  image.height = static_cast<png_uint_32>(pic.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, pic.rgb.data(), 0, nullptr) != 0;
}

inline bool operator==(const Picture& a, const Picture& b) {
  return a.width == b.width && a.height == b.height && a.rgb == b.rgb;
}

inline long differingPixels(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

// True when the text cell (`row`, `column`) of a picture of 80 x 25 cells
// shows a prompt's caret: an underscore, one or two full lines of ink low in
// a cell that is otherwise all background.
inline bool showsCaret(const Picture& pic, int row, int column) {
  if (pic.rgb.empty()) return false;
  const int w = pic.width / 80, h = pic.height / 25, x0 = (column - 1) * w, y0 = (row - 1) * h;
  if (x0 + w > pic.width || y0 + h > pic.height) return false;
  const auto background = pic.at(x0, y0);
  int inkLines = 0;
  for (int y = y0; y < y0 + h; ++y) {
    const auto first = pic.at(x0, y);
    for (int x = x0; x < x0 + w; ++x)
      if (pic.at(x, y) != first) return false;
    if (first == background) continue;
    if (y - y0 < h * 2 / 3) return false;
    ++inkLines;
  }
  return inkLines == 1 || inkLines == 2;
}
// The same anywhere on text row `row`.
inline bool showsCaretOnRow(const Picture& pic, int row) {
  for (int column = 1; column <= 80; ++column)
    if (showsCaret(pic, row, column)) return true;
  return false;
}

// What a wait for the window's picture saw last.
struct Seen {
  bool settled = false;  // the wait's condition held
  WindowPicture window;  // the last capture, at the window's size
  Picture picture;       // the same, at the game's size
};

// Holds the window's picture against the headless one, pixel for pixel; when
// they differ, both stay in `folder` (as NAME-window.png and
// NAME-headless.png, with the whole window as NAME-window-whole.png) and the
// message says where.
inline ::testing::AssertionResult samePicture(const Seen& window, const Picture& headless,
                                              const std::filesystem::path& folder,
                                              const std::string& name) {
  const Picture& shown = window.picture;
  if (!shown.rgb.empty() && shown == headless) return ::testing::AssertionSuccess();
  const auto windowFile = folder / (name + "-window.png"),
             headlessFile = folder / (name + "-headless.png");
  writePicture(shown, windowFile);
  writePicture(headless, headlessFile);
  writePicture(wholeWindow(window.window), folder / (name + "-window-whole.png"));
  auto failure = ::testing::AssertionFailure();
  if (shown.rgb.empty())
    failure << "the window showed no picture";
  else if (shown.width != headless.width || shown.height != headless.height)
    failure << "the window's picture is " << shown.width << "x" << shown.height
            << ", the headless one " << headless.width << "x" << headless.height;
  else
    failure << differingPixels(shown, headless) << " pixels differ";
  return failure << "; the window's picture is kept in " << windowFile.string()
                 << ", the headless one in " << headlessFile.string();
}

// The game running in a window: build/grendara started on the X server with
// the arguments given, its window found and given the focus.
class GameWindow {
 public:
  GameWindow(const XServer& x, const std::filesystem::path& folder,
             const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment = {})
      : x_(x), errors_(folder / "window-stderr.txt") {
    std::vector<std::string> args{GRENDARA_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = environment;
    // The desktop's libraries keep some memory to the end; the game's own
    // leaks are watched in the headless runs.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    pid_ = spawnProgram(args, childEnvironment(env, x.display().c_str()), "/dev/null",
                        errors_.string());
    if (!pid_) return;
    id_ = x.findWindow("Grendara", 30);
    if (!id_.empty()) x.run("xdotool", {"windowactivate", "--sync", id_});
  }
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;
  ~GameWindow() {
    if (pid_) {
      ::kill(pid_, SIGTERM);
      waitForExit(pid_, 10);
    }
  }

  bool opened() const { return !id_.empty(); }
  const std::string& id() const { return id_; }
  std::string errors() const { return slurp(errors_); }

  // Keys typed (a line feed is Enter) and keys pressed by their X names.
  void type(const std::string& text) const { x_.type(text); }
  void press(const std::vector<std::string>& keys) const { x_.press(keys); }

  std::string title() const { return x_.title(id_); }
  XServer::Geometry geometry() const { return x_.geometry(id_); }
  // Asks for the window's place and size until `wanted` holds for it, up to
  // `seconds`; the last answer either way.
  template <typename Wanted>
  XServer::Geometry waitForGeometry(double seconds, Wanted wanted) const {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);;
         XServer::pause(0.05)) {
      const XServer::Geometry g = geometry();
      if (wanted(g) || std::chrono::steady_clock::now() > end) return g;
    }
  }
  // Reads the window's title until `wanted` holds for it, up to `seconds`.
  template <typename Wanted>
  std::string waitForTitle(double seconds, Wanted wanted) const {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);;
         XServer::pause(0.05)) {
      const std::string t = title();
      if (wanted(t) || std::chrono::steady_clock::now() > end) return t;
    }
  }

  // Captures until two captures in a row show the game's picture `expected`.
  Seen showing(const Picture& expected, double seconds = 20) const {
    return waitUntil(expected.width, expected.height, seconds,
                     [&](const Picture& p) { return p == expected; });
  }
  // Captures until two captures in a row agree and the game waits at a
  // prompt, its caret on text row `row` of the game's `width` x `height`
  // picture.
  Seen atPrompt(int width, int height, int row, double seconds = 20) const {
    return waitUntil(width, height, seconds,
                     [&](const Picture& p) { return showsCaretOnRow(p, row); });
  }
  // Captures until `shown` holds for the window's own picture.
  template <typename Shown>
  std::optional<WindowPicture> waitForWindow(double seconds, Shown shown) const {
    return x_.waitFor(id_, seconds, shown);
  }

  // Closes the window as the window manager's close button does; the game's
  // exit status (137 when it was still running after `seconds` and killed).
  int close(double seconds = 10) {
    x_.close(id_);
    return waitForEnd(seconds);
  }
  // Waits for the game to end by itself; its exit status, as close() says.
  int waitForEnd(double seconds = 10) {
    if (!pid_) return -1;
    const int status = waitForExit(pid_, seconds);
    pid_ = 0;
    return status;
  }

 private:
  template <typename Holds>
  Seen waitUntil(int width, int height, double seconds, Holds holds) const {
    Seen seen;
    Picture before;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);;) {
      seen.window = x_.capture(id_);
      seen.picture = unscale(seen.window, width, height);
      if (!seen.picture.rgb.empty() && seen.picture == before && holds(seen.picture)) {
        seen.settled = true;
        return seen;
      }
      if (std::chrono::steady_clock::now() > end) return seen;
      before = seen.picture;
      XServer::pause(0.1);
    }
  }

  const XServer& x_;
  std::filesystem::path errors_;
  pid_t pid_ = 0;
  std::string id_;
};

// The desktop of the whole test program: a private X server at a wide
// screen's shape, with a window manager managing its windows. Null, with
// `why` said, when it cannot be had.
inline const XServer* sharedDesktop(std::string* why) {
  static std::unique_ptr<XServer> desktop;
  static std::string failure;
  static bool tried = false;
  if (!tried) {
    tried = true;
    desktop = std::make_unique<XServer>(XServerOptions{"1920x1080x24"});
    if (!desktop->running())
      failure = "Xvfb did not start";
    else if (!desktop->startWindowManager())
      failure = "openbox did not come up: " + slurp(desktop->folder() / "openbox.txt");
    if (!failure.empty()) desktop.reset();
  }
  if (why) *why = failure;
  return desktop.get();
}

// A test that plays the game in a window of the shared desktop; its folder
// holds what the runs leave and stays only when the test fails.
class WindowPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "xwd", "openbox"})
      if (onPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
    std::string why;
    desktop_ = sharedDesktop(&why);
    ASSERT_TRUE(desktop_) << why;
    folder_ = prepareRun("").dir;
  }
  void TearDown() override {
    std::error_code ec;
    if (!HasFailure() && !folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

  const XServer& desktop() const { return *desktop_; }
  // The picture a headless run of `keys` ends on, at 10 a.m. as the window's
  // games start.
  Picture headlessPicture(const std::string& keys) const {
    const testing::Run run = runGame(keys);
    EXPECT_EQ(run.status, 0) << run.errors;
    return readPicture(run.shot());
  }

  // Where a window's game writes its recording, and the headless replay of
  // it: the very same game, whose last picture is the window's.
  std::filesystem::path recording() const { return folder_ / "window.keys"; }
  // A window's game at 10 a.m., recorded there.
  std::vector<std::string> recorded() const {
    return {"--clock", "36000", "--record", recording().string()};
  }
  // A session typed live follows real time, so its replay is not kept among
  // the repeatable runs: it is the same game as its window, not as last time's.
  testing::Run replay() const {
    const testing::Run run = testing::replay(recording());
    EXPECT_EQ(run.status, 0) << run.errors;
    return run;
  }

  const XServer* desktop_ = nullptr;
  std::filesystem::path folder_;
};

// The time of day every game of these tests starts at, as the headless runs do.
inline const std::vector<std::string> kAtTen = {"--clock", "36000"};
// The play screen's size and the text row the cheat console types on.
constexpr int kPlayWidth = 640, kPlayHeight = 200, kCheatRow = 24;

}  // namespace grendara::testing

#endif  // GRENDARA_HAVE_X11
