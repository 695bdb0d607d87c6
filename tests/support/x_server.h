// A private X server (Xvfb, 24-bit colour) for tests that drive the game's
// window from outside as a player would: keys typed with xdotool, the
// window's picture read back with xwd.
#pragma once

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

#include "support/run_game.h"

#ifdef GRENDARA_HAVE_X11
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

class XServer {
 public:
  // Starts Xvfb on a free display number; running() says whether it came up.
  XServer() : dir_(prepareRun("").dir) {
    const std::string xvfb = onPath("Xvfb");
    int fds[2];
    if (xvfb.empty() || ::pipe(fds) != 0) return;
    // Xvfb writes the number it chose to the descriptor named by -displayfd.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args{xvfb, "-displayfd",   fd,          "-screen",
                                  "0",  "1600x1200x24", "-nolisten", "tcp"};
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
    if (pid_) {
      ::kill(pid_, SIGTERM);
      waitForExit(pid_);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  bool running() const { return !display_.empty(); }
  const std::string& display() const { return display_; }

  // Runs an X client tool (xdotool, xwd) on this display; its standard output.
  std::string run(const std::string& tool, const std::vector<std::string>& arguments) const {
    std::vector<std::string> args{onPath(tool)};
    args.insert(args.end(), arguments.begin(), arguments.end());
    const std::string out = (dir_ / "out").string(), err = (dir_ / "err").string();
    waitForExit(spawnProgram(args, childEnvironment({}, display_.c_str()), out, err));
    return slurp(out);
  }

  // The first window whose title is exactly `title`, waiting up to `seconds`.
  std::string findWindow(const std::string& title, double seconds) const {
    for (auto end = clock::now() + toDuration(seconds); clock::now() < end; pause(0.1)) {
      const std::string found = run("xdotool", {"search", "--name", "^" + title + "$"});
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

  std::filesystem::path dir_;
  pid_t pid_ = 0;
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
