// Runs a window program on the X server of DISPLAY and measures from outside
// what a player would notice: the time from its start to its first picture
// that is not all black, seen by the X server itself (the DAMAGE extension
// tells of every change of the window's pixels); then, left alone, the CPU it
// and the X server use while it idles, and the most memory it held; and, with
// --presses, how soon a key pressed shows: from the press, sent through the
// X server's XTEST extension, to the first change of the window's pixels.
// Usage: grendara_window_probe [--launches N] [--settle S] [--seconds S]
//            [--presses N --keys KEY[,KEY...]] -- PROGRAM [ARGS...]
// Every launch but the last is ended (SIGTERM) at its first picture; the last
// is left alone S seconds to settle, then measured for S seconds (defaults 1,
// 3 and 20). Then it is given the focus and pressed N keys, the KEYs (X key
// names such as a, BackSpace, 6) in turn, each at a moment of its own: 60 to
// 160 ms after the last, and once the window has not changed for 40 ms.
// Prints "key value" lines: first_frame_ms for each launch, then cpu_percent,
// server_cpu_percent (when the server is found), peak_kb and key_ms for each
// press.
// Exits with 77 when there is no display to measure on, 1 when a figure could
// not be taken.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The exit status when there is no X server to measure on (or one without DAMAGE).
constexpr int kNoDisplay = 77;

// The longest a program may take to show its first picture.
constexpr auto kFirstFrameLimit = std::chrono::seconds(20);
// The longest a program may take to show a key.
constexpr auto kKeyLimit = std::chrono::seconds(2);

int ignoreXErrors(Display*, XErrorEvent*) {
  // A window read or watched just as it goes away: nothing to measure there.
  return 0;
}

bool hasPicture(XImage* image) {
  if (image->bits_per_pixel == 32) {
    const unsigned long mask = image->red_mask | image->green_mask | image->blue_mask;
    for (int y = 0; y < image->height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          image->data + std::size_t(y) * image->bytes_per_line);
      for (int x = 0; x < image->width; ++x)
        if (row[x] & mask) return true;
    }
    return false;
  }
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      if (XGetPixel(image, x, y) != 0) return true;
  return false;
}

// True when the rectangle of the window holds a pixel that is not black.
bool showsPicture(Display* display, Window window, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  XImage* image = XGetImage(display, window, x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (!image) return false;
  const bool found = hasPicture(image);
  XDestroyImage(image);
  return found;
}

bool showsPicture(Display* display, Window window) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return false;
  return showsPicture(display, window, 0, 0, a.width, a.height);
}

// The process a window says it belongs to (_NET_WM_PID, which SDL sets before
// it maps a window); 0 when it does not say.
pid_t windowOwner(Display* display, Window window) {
  const Atom property = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  pid_t owner = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32 && count == 1)
    owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return owner;
}

// The whole of a file under /proc; empty when its process is gone, even in the
// middle of the read (the kernel then fails the read with ESRCH, and the
// stream library throws).
std::string procFile(const std::string& path) {
  try {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

// User and system time of the process, in clock ticks; nullopt once it is gone.
std::optional<long long> cpuTicks(pid_t pid) {
  const std::string text = procFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // After the name: state is field 3, utime 14 and stime 15.
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::atoll(field.c_str());
    if (n == 15) stime = std::atoll(field.c_str());
  }
  return utime + stime;
}

long peakKilobytes(pid_t pid) {
  std::istringstream in(procFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The Xvfb serving DISPLAY: the process whose command line names its display.
pid_t xServer() {
  const char* display = std::getenv("DISPLAY");
  if (!display) return -1;
  std::string name = display;
  if (const std::size_t dot = name.find('.', name.find(':')); dot != std::string::npos)
    name.resize(dot);
  DIR* proc = opendir("/proc");
  if (!proc) return -1;
  pid_t found = -1;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string all = procFile(std::string("/proc/") + entry->d_name + "/cmdline");
    std::vector<std::string> args;
    for (std::size_t from = 0; from < all.size();) {
      const std::size_t end = all.find('\0', from);
      args.push_back(all.substr(from, end - from));
      if (end == std::string::npos) break;
      from = end + 1;
    }
    if (args.empty() || args[0].find("Xvfb") == std::string::npos) continue;
    for (const std::string& arg : args)
      if (arg == name) found = pid;
  }
  closedir(proc);
  return found;
}

void endProgram(pid_t pid) {
  kill(pid, SIGTERM);
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

class Probe {
 public:
  bool open() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return fail("cannot open the display");
    int error = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error))
      return fail("the X server has no DAMAGE extension");
    int major = 0, minor = 0;
    hasXTest_ = XTestQueryExtension(display_, &error, &error, &major, &minor);
    XSetErrorHandler(ignoreXErrors);
    return true;
  }

  // Starts the program; the milliseconds to its first picture, or nullopt.
  std::optional<double> launch(char** command, pid_t& pid) {
    const Window root = DefaultRootWindow(display_);
    XSelectInput(display_, root, SubstructureNotifyMask);
    XSync(display_, False);
    const Clock::time_point start = Clock::now();
    if (posix_spawnp(&pid, command[0], nullptr, nullptr, command, environ) != 0) {
      fail(std::string("cannot start ") + command[0]);
      return std::nullopt;
    }
    std::optional<double> shown;
    std::vector<Damage> damages;
    while (!shown) {
      if (Clock::now() - start > kFirstFrameLimit) {
        fail("no picture within the time allowed");
        break;
      }
      if (waitpid(pid, nullptr, WNOHANG) == pid) {
        fail("the program ended before it showed a picture");
        pid = -1;
        break;
      }
      if (!XPending(display_)) {
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, 5);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      bool picture = false;
      if (event.type == MapNotify && event.xmap.event == root) {
        // Another program's window on the same display is none of ours.
        const pid_t owner = windowOwner(display_, event.xmap.window);
        if (owner != 0 && owner != pid) continue;
        // What was drawn before the watch began is looked at once.
        damages.push_back(XDamageCreate(display_, event.xmap.window, XDamageReportRawRectangles));
        picture = showsPicture(display_, event.xmap.window);
      } else if (event.type == damageEvent_ + XDamageNotify) {
        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
        picture =
            showsPicture(display_, d.drawable, d.area.x, d.area.y, d.area.width, d.area.height);
      }
      if (picture) {
        shown = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        window_ = event.type == MapNotify
                      ? event.xmap.window
                      : reinterpret_cast<const XDamageNotifyEvent&>(event).drawable;
      }
    }
    for (Damage d : damages) XDamageDestroy(display_, d);
    XSelectInput(display_, root, NoEventMask);
    XSync(display_, True);  // and the events still queued go
    return shown;
  }

  // Presses `presses` keys, `keys` in turn, into the window that showed the
  // last launch's first picture; the milliseconds from each press to the
  // window's first change after it, or an empty list when that cannot be had.
  std::vector<double> pressKeys(int presses, const std::vector<std::string>& keys) {
    std::vector<KeyCode> codes;
    for (const std::string& name : keys) {
      const KeySym sym = XStringToKeysym(name.c_str());
      const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display_, sym);
      if (code == 0) {
        fail("no key " + name + " on the X server's keyboard");
        return {};
      }
      codes.push_back(code);
    }
    if (!hasXTest_) {
      fail("the X server has no XTEST extension");
      return {};
    }
    if (window_ == 0 || codes.empty()) return {};
    const Damage damage = XDamageCreate(display_, window_, XDamageReportRawRectangles);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    // The same moments each run, spread over the program's frame ticks.
    std::mt19937 random(21);
    std::uniform_int_distribution<int> pause(60, 160);
    std::vector<double> shown;
    Clock::time_point lastChange = Clock::now();
    for (int n = 0; n < presses; ++n) {
      // A quiet window first: a change still under way is none of the key's.
      const Clock::time_point calm = Clock::now() + std::chrono::milliseconds(pause(random));
      while (Clock::now() < calm || Clock::now() - lastChange < std::chrono::milliseconds(40)) {
        if (waitForDamage(damage, Clock::now() + std::chrono::milliseconds(10)))
          lastChange = Clock::now();
      }
      const KeyCode code = codes[static_cast<std::size_t>(n) % codes.size()];
      const Clock::time_point pressed = Clock::now();
      XTestFakeKeyEvent(display_, code, True, CurrentTime);
      XFlush(display_);
      const bool changed = waitForDamage(damage, pressed + kKeyLimit);
      lastChange = Clock::now();
      XTestFakeKeyEvent(display_, code, False, CurrentTime);
      XFlush(display_);
      if (!changed) {
        fail("a key pressed did not show within the time allowed");
        shown.clear();
        break;
      }
      shown.push_back(std::chrono::duration<double, std::milli>(lastChange - pressed).count());
    }
    XDamageDestroy(display_, damage);
    XSync(display_, True);
    return shown;
  }

  ~Probe() {
    if (display_) XCloseDisplay(display_);
  }

 private:
  static bool fail(const std::string& why) {
    std::fprintf(stderr, "grendara_window_probe: %s\n", why.c_str());
    return false;
  }

  // Waits until the window's pixels change or `until` comes; true when they changed.
  bool waitForDamage(Damage damage, Clock::time_point until) {
    for (;;) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type != damageEvent_ + XDamageNotify) continue;
        const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (d.damage != damage) continue;
        XDamageSubtract(display_, damage, None, None);
        return true;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left < 0) return false;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left) + 1);
    }
  }

  Display* display_ = nullptr;
  int damageEvent_ = 0;
  bool hasXTest_ = false;
  Window window_ = 0;  // the window of the last launch's first picture
};

// "a,b,c" as its names.
std::vector<std::string> splitNames(const std::string& list) {
  std::vector<std::string> names;
  std::istringstream in(list);
  for (std::string name; std::getline(in, name, ',');)
    if (!name.empty()) names.push_back(name);
  return names;
}

int usage() {
  std::fprintf(stderr,
               "usage: grendara_window_probe [--launches N] [--settle S] [--seconds S] "
               "[--presses N --keys KEY[,KEY...]] -- PROGRAM [ARGS...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int launches = 1, presses = 0;
  std::vector<std::string> keys;
  double settle = 3, seconds = 20;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; i += 2) {
    if (i + 1 >= argc) return usage();
    const std::string option = argv[i];
    if (option == "--launches") {
      launches = std::atoi(argv[i + 1]);
    } else if (option == "--settle") {
      settle = std::atof(argv[i + 1]);
    } else if (option == "--seconds") {
      seconds = std::atof(argv[i + 1]);
    } else if (option == "--presses") {
      presses = std::atoi(argv[i + 1]);
    } else if (option == "--keys") {
      keys = splitNames(argv[i + 1]);
    } else {
      return usage();
    }
  }
  if (i + 1 >= argc || launches < 1 || settle < 0 || seconds <= 0 || presses < 0 ||
      (presses > 0 && keys.empty()))
    return usage();
  char** command = argv + i + 1;

  Probe probe;
  if (!probe.open()) return kNoDisplay;
  pid_t pid = -1;
  for (int n = 1; n <= launches; ++n) {
    const std::optional<double> ms = probe.launch(command, pid);
    if (!ms) {
      if (pid > 0) endProgram(pid);
      return 1;
    }
    std::printf("first_frame_ms %.1f\n", *ms);
    std::fflush(stdout);
    if (n < launches) endProgram(pid);
  }

  // Left alone: the CPU it and the server take while it idles, and its peak memory.
  const pid_t server = xServer();
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  const auto before = cpuTicks(pid);
  const auto serverBefore = server > 0 ? cpuTicks(server) : std::nullopt;
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto after = cpuTicks(pid);
  const auto serverAfter = server > 0 ? cpuTicks(server) : std::nullopt;
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const long peak = peakKilobytes(pid);
  const std::vector<double> keyTimes =
      presses > 0 ? probe.pressKeys(presses, keys) : std::vector<double>{};
  endProgram(pid);
  if (!before || !after) {
    std::fprintf(stderr, "grendara_window_probe: the program ended while it was measured\n");
    return 1;
  }
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("cpu_percent %.2f\n", 100.0 * static_cast<double>(*after - *before) / ticks / wall);
  if (serverBefore && serverAfter) {
    std::printf("server_cpu_percent %.2f\n",
                100.0 * static_cast<double>(*serverAfter - *serverBefore) / ticks / wall);
  }
  std::printf("peak_kb %ld\n", peak);
  for (double ms : keyTimes) std::printf("key_ms %.2f\n", ms);
  return presses > 0 && keyTimes.empty() ? 1 : 0;
}
