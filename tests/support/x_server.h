// A private X server (Xvfb, 24-bit colour) for tests that drive the game's
// window from outside as a player would: keys typed with xdotool, the
// window's picture read back with xwd; on request with a window manager
// (openbox) on it, as every desktop has.
#pragma once

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <thread>

#include "support/run_game.h"

#ifdef GRENDARA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// Xlib names that would clash with the tests' own.
#undef None
#undef Status
#undef Bool
#undef True
#undef False
#endif

namespace grendara::testing {

// What the window shows, as 0xRRGGBB values row by row.
struct WindowPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
  // The smallest rectangle holding every pixel of `colour`; nullopt when none.
  struct Box {
    int x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
  };
  std::optional<Box> boundsOf(std::uint32_t colour) const {
    std::optional<Box> box;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (at(x, y) != colour) continue;
        if (!box) box = Box{x, y, x, y};
        box->x1 = std::min(box->x1, x);
        box->x2 = std::max(box->x2, x);
        box->y1 = std::min(box->y1, y);
        box->y2 = std::max(box->y2, y);
      }
    return box;
  }
  double share(std::uint32_t colour) const {
    if (rgb.empty()) return 0;
    long n = 0;
    for (std::uint32_t c : rgb) n += c == colour;
    return static_cast<double>(n) / static_cast<double>(rgb.size());
  }
};

// An xwd dump of a 24- or 32-bit TrueColor window; an empty picture for anything else.
inline WindowPicture parseXwd(const std::string& data) {
  WindowPicture pic;
  auto word = [&](std::size_t i) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  if (data.size() < 100) return pic;
  const std::uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7),
                      bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
  const std::size_t start = headerSize + std::size_t{colours} * 12;
  if (bitsPerPixel != 32 || data.size() < start + std::size_t{bytesPerLine} * height) return pic;
  pic.width = static_cast<int>(width);
  pic.height = static_cast<int>(height);
  pic.rgb.resize(std::size_t{width} * height);
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p =
          reinterpret_cast<const unsigned char*>(data.data()) + start + y * bytesPerLine + 4 * x;
      const std::uint32_t v = byteOrder == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24)
                                             : (p[3] | p[2] << 8 | p[1] << 16 | p[0] << 24);
      pic.rgb[std::size_t{y} * width + x] = v & 0xFFFFFF;
    }
  return pic;
}

// The full path of a program on PATH; empty when there is none.
inline std::string onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t from = 0; from <= dirs.size();) {
    const std::size_t to = std::min(dirs.find(':', from), dirs.size());
    const std::string candidate = dirs.substr(from, to - from) + "/" + name;
    if (to > from && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = to + 1;
  }
  return "";
}

struct XServerOptions {
  std::string screen = "1600x1200x24";  // WIDTHxHEIGHTxDEPTH
};

class XServer {
 public:
  // Starts Xvfb on a free display number; running() says whether it came up.
  explicit XServer(const XServerOptions& options = {}) : dir_(prepareRun("").dir) {
    const std::string xvfb = onPath("Xvfb");
    int fds[2];
    if (xvfb.empty() || ::pipe(fds) != 0) return;
    // Xvfb writes the number it chose to the descriptor named by -displayfd.
    const std::string fd = std::to_string(fds[1]);
    // -noreset: the server stays as it is when its last client leaves, rather
    // than starting over while the next game connects.
    std::vector<std::string> args{xvfb,           "-displayfd", fd,    "-screen", "0",
                                  options.screen, "-nolisten",  "tcp", "-noreset"};
    pid_ = spawnProgram(args, childEnvironment({}), "/dev/null", (dir_ / "xvfb.txt").string());
    ::close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    while (pid_ && ::poll(&wait, 1, 10000) > 0) {
      char c;
      if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer() {
    if (windowManager_) {
      ::kill(windowManager_, SIGTERM);
      waitForExit(windowManager_);
    }
    if (pid_) {
      ::kill(pid_, SIGTERM);
      waitForExit(pid_);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Kills the server at once, as a crash or a killed session does.
  void kill() {
    if (!pid_) return;
    ::kill(pid_, SIGKILL);
    waitForExit(pid_);
    pid_ = 0;
  }

  bool running() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  // A folder of the server's own, removed with it.
  const std::filesystem::path& folder() const { return dir_; }

  // Runs an X client tool (xdotool, xwd) on this display; its standard output.
  std::string run(const std::string& tool, const std::vector<std::string>& arguments) const {
    std::vector<std::string> args{onPath(tool)};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const std::string out = (dir_ / "out").string(), err = (dir_ / "err").string();
    waitForExit(spawnProgram(args, childEnvironment({}, display_.c_str()), out, err));
    return slurp(out);
  }

  // The first window whose title is `title`, alone or with a note after a
  // dash (the game's tells of F1 until it is pressed), waiting up to `seconds`.
  std::string findWindow(const std::string& title, double seconds) const {
    for (auto end = clock::now() + toDuration(seconds); clock::now() < end; pause(0.1)) {
      const std::string found = run("xdotool", {"search", "--name", "^" + title + "( - .*)?$"});
      if (!found.empty()) return found.substr(0, found.find('\n'));
    }
    return "";
  }
  // "WIDTHxHEIGHT" of a window.
  std::string windowSize(const std::string& window) const {
    const std::string shell = run("xdotool", {"getwindowgeometry", "--shell", window});
    auto value = [&](const std::string& name) {
      const auto at = shell.find(name + "=");
      return at == std::string::npos
                 ? std::string()
                 : shell.substr(at + name.size() + 1, shell.find('\n', at) - at - name.size() - 1);
    };
    return value("WIDTH") + "x" + value("HEIGHT");
  }
  // Keys go where the pointer is (there is no window manager to give focus).
  void focus(const std::string& window) const {
    run("xdotool", {"mousemove", "--window", window, "20", "20"});
    run("xdotool", {"windowfocus", window});
  }
  // Types each key by its X name ("Return", "3") as a press and a release.
  void press(const std::vector<std::string>& keys) const {
    std::vector<std::string> args{"key", "--delay", "50"};
    args.insert(args.end(), keys.begin(), keys.end());
    run("xdotool", args);
  }
  // Types `text` as a person does, a character at a time; a line feed in it
  // is the Enter key (xdotool itself would send the Linefeed key).
  void type(std::string text) const {
    std::replace(text.begin(), text.end(), '\n', '\r');
    if (!text.empty()) run("xdotool", {"type", "--delay", "50", "--", text});
  }
  // The window's title as the desktop shows it.
  std::string title(const std::string& window) const {
    std::string name = run("xdotool", {"getwindowname", window});
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }
  // Where a window's inside lies on the screen, and its size.
  struct Geometry {
    int x = -1, y = -1, width = 0, height = 0;
    bool operator==(const Geometry&) const = default;
  };
  Geometry geometry(const std::string& window) const {
    const std::string shell = run("xdotool", {"getwindowgeometry", "--shell", window});
    auto value = [&](const std::string& name) {
      const auto at = shell.find("\n" + name + "=");
      return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + name.size() + 2);
    };
    return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
  }
#ifdef GRENDARA_HAVE_X11
  // Asks the window to close, as a window manager's close button does.
  void close(const std::string& window) const {
    Display* display = XOpenDisplay(display_.c_str());
    if (!display) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::stoul(window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", 0);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", 0));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, 0, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
  }

  // Starts openbox on the display and waits until it manages windows; false
  // when it is not installed or did not come up. Its one key binding is the
  // desktop's usual Alt+F4, which closes the focused window.
  bool startWindowManager(double seconds = 20) {
    const std::string openbox = onPath("openbox");
    if (openbox.empty() || !running()) return false;
    const auto config = dir_ / "openbox";
    std::filesystem::create_directories(config);
    std::ofstream(config / "rc.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <mouse/>
</openbox_config>
)";
    // Its settings, cache and session files stay in the server's folder.
    const std::string home = config.string();
    windowManager_ =
        spawnProgram({openbox, "--sm-disable", "--config-file", (config / "rc.xml").string()},
                     childEnvironment({"HOME=" + home, "XDG_CONFIG_HOME=" + home,
                                       "XDG_CACHE_HOME=" + home, "XDG_DATA_HOME=" + home},
                                      display_.c_str()),
                     "/dev/null", (dir_ / "openbox.txt").string());
    for (auto end = clock::now() + toDuration(seconds); windowManager_ && clock::now() < end;
         pause(0.05)) {
      if (windowManagerName() == "Openbox") return true;
      if (::waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) windowManager_ = 0;
    }
    return false;
  }
  // The name the running window manager gives itself; empty when none runs.
  std::string windowManagerName() const {
    Display* display = XOpenDisplay(display_.c_str());
    if (!display) return "";
    std::string name;
    if (auto check = windowProperty(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK",
                                    XA_WINDOW)) {
      if (check->size() >= sizeof(::Window)) {
        ::Window wm = 0;
        std::memcpy(&wm, check->data(), sizeof wm);
        if (auto text =
                windowProperty(display, wm, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", 0)))
          name = *text;
      }
    }
    XCloseDisplay(display);
    return name;
  }
#endif
  WindowPicture capture(const std::string& window) const {
    return parseXwd(run("xwd", {"-silent", "-id", window}));
  }
  // Captures the window until `shown` holds for its picture, up to `seconds`.
  template <typename Shown>
  std::optional<WindowPicture> waitFor(const std::string& window, double seconds,
                                       Shown shown) const {
    for (auto end = clock::now() + toDuration(seconds); clock::now() < end; pause(0.1)) {
      WindowPicture pic = capture(window);
      if (!pic.rgb.empty() && shown(pic)) return pic;
    }
    return std::nullopt;
  }

  static void pause(double seconds) {
    std::this_thread::sleep_for(toDuration(seconds));
  }

 private:
  using clock = std::chrono::steady_clock;
  static clock::duration toDuration(double seconds) {
    return std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
  }

#ifdef GRENDARA_HAVE_X11
  // A property of a window as raw bytes (32-bit items as longs, as Xlib
  // hands them); nullopt when it is not set. The window may be gone.
  static std::optional<std::string> windowProperty(Display* display, ::Window window,
                                                   const char* name, Atom type) {
    const auto before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, XInternAtom(display, name, 0), 0, 1024,
                                          0, type, &actual, &format, &items, &left, &data);
    XSync(display, 0);
    XSetErrorHandler(before);
    std::optional<std::string> value;
    if (status == Success && data && actual == type) {
      const std::size_t itemSize =
          format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
      value = std::string(reinterpret_cast<const char*>(data), items * itemSize);
    }
    if (data) XFree(data);
    return value;
  }
#endif

  std::filesystem::path dir_;
  pid_t pid_ = 0;
  pid_t windowManager_ = 0;
  std::string display_;
};

// Waits up to `seconds` for a child to end; kills it when it does not.
inline int waitForExit(pid_t pid, double seconds) {
  for (auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
       std::chrono::steady_clock::now() < end; XServer::pause(0.05)) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  ::kill(pid, SIGKILL);
  return waitForExit(pid);
}

}  // namespace grendara::testing
