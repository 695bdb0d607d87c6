// The window backend: runs the window's events, keeps the game clock in step
// with real time by sleeping in the event wait, and feeds the keyboard buffer.
#include "backends/window/window_backend.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>

#include "backends/window/beeper.h"
#include "backends/window/fluidsynth_music.h"
#include "backends/window/letterbox.h"
#include "backends/window/music_at_level.h"
#include "backends/window/picture_scaler.h"
#include "backends/window/presenter.h"
#include "backends/window/quiet_sound_libraries.h"
#include "backends/window/screenshot_path.h"
#include "backends/window/sdl_keys.h"
#include "backends/window/sdl_pads.h"
#include "backends/window/sound_level.h"
#include "backends/window/window_pause.h"
#include "backends/window/x_errors.h"
#include "platform/console/png_writer.h"
#include "platform/input/key_map.h"
#include "platform/input/keyboard_buffer.h"
#include "platform/settings/preferences.h"
#include "platform/time/real_time_pacer.h"

namespace grendara {
namespace {

// Events are handled at least this often, however long the game draws.
constexpr std::int64_t kPumpInterval = 20000;
// The longest single wait at a prompt with nothing else to do.
constexpr std::int64_t kIdleWait = 1000000;
// How long the title tells of a screenshot.
constexpr std::int64_t kTitleMessage = 4000000;
// How long the sound's level shows after a sound key.
constexpr std::int64_t kSoundNotice = 1500000;
const char* const kTitle = "Grendara";

std::int64_t realMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Rounded up, so a wait never ends just short of its time and spins.
int waitMillis(std::int64_t micros) {
  if (micros <= 0) return 0;
  return static_cast<int>(std::min<std::int64_t>((micros + 999) / 1000, INT_MAX));
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string currentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// SDL is started before anything else of the backend and shut down after it.
struct SdlVideo {
  SdlVideo() = default;
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;
  // Without the display SDL would wait on it for ever: the program is ending anyway.
  ~SdlVideo() {
    if (!displayWentAway()) SDL_Quit();
  }
};

class WindowBackend final : public Backend {
 public:
  bool open(const WindowOptions& options, std::string* error) {
    if (!presenter_.open(options.fullscreen, {options.windowWidth, options.windowHeight},
                         options.integerScale ? Scaling::integer : Scaling::fit, error))
      return false;
    outliveTheDisplay(presenter_.window());
    frames_.setInterval(1000000 / presenter_.frameRate());
    presenter_.setFont(options.font);
    presenter_.setTitle(title());
    SDL_StartTextInput();
    level_ = SoundLevel(options.volume, options.mute);
    // Before any sound output is tried, by the music or by the beep.
    quietSoundLibraries();
    music_ = std::make_unique<MusicAtLevel>(
        [options](int volume) { return openSynth(options, volume); }, level_.heard());
    beeper_.setVolume(level_.heard());
    pause_ = WindowPause(options.pauseUnfocused);
    return true;
  }

  void clockAdvanced(GameClock& clock, const Framebuffer& screen) override {
    endIfEnding();
    const std::int64_t now = realMicros();
    if (pacer_.sleepNeeded(clock.micros(), now) > 0) {
      sleepUntilDue(clock.micros(), screen);
    } else if (pump_.due(now)) {
      service(screen, now);
    } else {
      presentIfDue(screen, now);
    }
  }

  bool hasKeyboard() const override { return true; }

  std::string takeKey(GameClock&, const Framebuffer& screen) override {
    endIfEnding();
    const std::int64_t now = realMicros();
    if (pump_.due(now)) service(screen, now);
    return keys_.take();
  }

  // A poll happens when real time reaches its moment of game time. Between
  // the moments nothing needs doing, so the window sleeps until a key comes,
  // a frame is due or the last poll's moment has come, in one wait.
  long emptyPolls(GameClock& clock, const Framebuffer& screen, long most, double every) override {
    endIfEnding();
    const std::int64_t game = clock.micros();
    std::int64_t now = realMicros();
    pacer_.sleepNeeded(game, now);  // a long stall is forgiven here too
    const double last = static_cast<double>(game) + static_cast<double>(most) * every;
    const auto lastMoment = static_cast<std::int64_t>(std::ceil(last));
    long passed = 0;
    try {
      service(screen, now);
      now = realMicros();  // a pause may have come and gone
      // The turn's picture is drawn: it goes out now rather than at the next tick.
      frames_.bringForward(now);
      presentIfDue(screen, now);
      for (;;) {
        // Polls whose moment has passed found nothing: a key would still be waiting.
        passed = pacer_.pollsDue(game, now, most, every);
        if (!keys_.empty() || passed >= most || programEndRequested()) return passed;
        waitForEvents(wakeWithin(now, pacer_.lead(lastMoment, now)), screen);
        now = realMicros();
        presentIfDue(screen, now);
        restoreTitleIfDue(now);
        beeper_.settle();
      }
    } catch (const ProgramEnd& end) {
      // The window closed: the polls that passed before still count, and the
      // run ends at the next one.
      ending_ = end;
      return pacer_.pollsDue(game, realMicros(), most, every);
    }
  }

  TypedKey waitKey(const Framebuffer& screen) override {
    endIfEnding();
    const std::int64_t start = realMicros();
    const std::int64_t heldBefore = heldMicros_;
    for (;;) {
      endIfRequested();
      std::int64_t now = realMicros();
      service(screen, now);
      if (!keys_.empty()) break;
      // The prompt is drawn, the last key's echo with it.
      presentDrawn(screen, realMicros());  // a pause may have come and gone
      waitForEvents(wakeWithin(now, kIdleWait), screen);
    }
    // How long the prompt waited, which passes on the game clock as well;
    // paused, the game did not wait.
    const std::int64_t waited = realMicros() - start - (heldMicros_ - heldBefore);
    return {keys_.take(), waited};
  }

  void beep() override { beeper_.beep(); }

  MusicDevice& musicDevice() override { return *music_; }

 private:
  // Sleeps until real time has caught up with game time `game`, handling the
  // window's events and presenting the picture meanwhile.
  void sleepUntilDue(std::int64_t game, const Framebuffer& screen) {
    for (;;) {
      endIfRequested();
      const std::int64_t now = realMicros();
      const std::int64_t ahead = pacer_.lead(game, now);
      if (ahead <= 0) return;
      // Drawn ahead of its time: nothing changes before real time catches up.
      presentDrawn(screen, now);
      restoreTitleIfDue(now);
      beeper_.settle();
      waitForEvents(wakeWithin(now, ahead), screen);
    }
  }

  // How long a wait may last from `now`: at most `limit`, and no longer than
  // until the next frame is due, the title comes back or the beep is done.
  std::int64_t wakeWithin(std::int64_t now, std::int64_t limit) const {
    std::int64_t timeout = std::min(limit, kIdleWait);
    if (frames_.pending()) timeout = std::min(timeout, frames_.untilDue(now));
    if (titleRestoreAt_) timeout = std::min(timeout, *titleRestoreAt_ - now);
    if (soundNoticeUntil_) timeout = std::min(timeout, *soundNoticeUntil_ - now);
    if (const auto settle = beeper_.untilSettle()) timeout = std::min(timeout, *settle);
    if (const auto repeat = pads_.nextRepeat()) timeout = std::min(timeout, *repeat - now);
    return timeout;
  }

  // The synthesizer at `volume` when it can play, or nullptr with one line
  // saying why. Opened only once there is something to hear (MusicAtLevel).
  static std::unique_ptr<FluidSynthMusic> openSynth(const WindowOptions& options, int volume) {
    FluidSynthOptions synth;
    synth.soundfont = options.soundfont.value_or(defaultSoundfont());
    synth.volume = volume;
    // Called from the music's thread: the line goes out in one write, whole.
    synth.warn = [](const std::string& line) { std::cerr << "grendara: " + line + '\n'; };
    std::string why;
    if (auto music = FluidSynthMusic::open(synth, &why)) return music;
    std::cerr << "grendara: no music: " << why;
    if (!options.soundfont && why.rfind("no soundfont at ", 0) == 0)
      std::cerr << "; Debian's " << kDefaultSoundfontPackage << " installs it";
    std::cerr << '\n';
    return nullptr;
  }

  // Handles what has arrived, then shows the picture if a frame is due.
  void service(const Framebuffer& screen, std::int64_t now) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, screen);
    padKeys();
    endIfDisplayGone();
    pump_.done(now);
    presentIfDue(screen, now);
    restoreTitleIfDue(now);
    beeper_.settle();
    holdWhilePaused(screen);
  }

  // Blocks until an event comes or `timeout` passes, then handles all that came.
  void waitForEvents(std::int64_t timeout, const Framebuffer& screen) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, waitMillis(timeout))) {
      handle(event, screen);
      while (SDL_PollEvent(&event)) handle(event, screen);
    }
    padKeys();
    endIfDisplayGone();
    pump_.done(realMicros());
    holdWhilePaused(screen);
  }

  // While paused the game stands still here: the window waits for its events
  // alone, shows the notice over the picture and keeps the music still. Real
  // time then runs on without the game, which takes up where it stood,
  // neither rushing to catch up nor counting the pause at a prompt.
  void holdWhilePaused(const Framebuffer& screen) {
    if (!pause_.paused()) return;
    const std::int64_t from = realMicros();
    music_->pause();
    presenter_.showPauseNotice(true);
    auto goOn = [&] {
      const std::int64_t held = realMicros() - from;
      pacer_.holdBack(held);
      heldMicros_ += held;
      presenter_.showPauseNotice(false);
      music_->resume();
    };
    try {
      while (pause_.paused()) {
        endIfRequested();
        const std::int64_t now = realMicros();
        // The notice, and the picture again after an expose, at the frame ticks.
        presentIfDue(screen, now);
        restoreTitleIfDue(now);
        beeper_.settle();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, waitMillis(wakeWithin(now, kIdleWait)))) {
          handle(event, screen);
          while (SDL_PollEvent(&event)) handle(event, screen);
        }
        padKeys();
        endIfDisplayGone();
      }
    } catch (...) {
      goOn();  // the run ends: the pause still passed outside the game
      throw;
    }
    goOn();
    pump_.done(realMicros());
  }

  // A change of the picture is shown at the next frame tick.
  void presentIfDue(const Framebuffer& screen, std::int64_t now) {
    if (!frames_.pending()) {
      if (!presenter_.needsPresent(screen)) return;
      frames_.changed(now);
    }
    if (!frames_.due(now)) return;
    presenter_.present(screen);
    frames_.presented();
  }

  // Nothing can change the picture before real time moves on (the game
  // waits for a key or for its time to come): it goes out now rather than at
  // the next tick, unless this tick has had its frame.
  void presentDrawn(const Framebuffer& screen, std::int64_t now) {
    if (!frames_.pending() && presenter_.needsPresent(screen)) frames_.changed(now);
    frames_.bringForward(now);
    presentIfDue(screen, now);
  }

  void handle(const SDL_Event& event, const Framebuffer& screen) {
    switch (event.type) {
      case SDL_QUIT:
        throw ProgramEnd{0};
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            throw ProgramEnd{0};
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            pause_.shown();
            presenter_.damage();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            presenter_.damage();
            break;
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_MINIMIZED:
            pause_.hidden();
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            pause_.focusLost();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            pause_.focusGained();
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        presenter_.loseTextures();
        break;
      case SDL_KEYDOWN:
        keyDown(keyDownFromSdl(event.key), screen);
        break;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        pads_.handle(event);
        break;
      case SDL_TEXTINPUT:
        // Typed while paused, a key is not the game's.
        if (pause_.paused()) break;
        for (std::string& key : keysFromText(event.text.text)) keys_.push(std::move(key));
        break;
      default:
        break;
    }
  }

  // The pads' keys go where the keyboard's go; pressed while paused, they
  // are not the game's either.
  void padKeys() {
    for (std::string& key : pads_.keys(realMicros()))
      if (!pause_.paused()) keys_.push(std::move(key));
  }

  void keyDown(const KeyDown& down, const Framebuffer& screen) {
    KeyAction action = actionForKeyDown(down);
    switch (action.kind) {
      case KeyAction::Kind::key:
        // Escape closes the keys' overlay, and goes no further.
        if (pause_.showingKeys() && action.text == "\x1b") {
          showKeys(false);
        } else if (!pause_.paused()) {
          keys_.push(std::move(action.text));
        }
        break;
      case KeyAction::Kind::showKeys:
        showKeys(!pause_.showingKeys());
        break;
      case KeyAction::Kind::muteToggle:
        level_.toggleMute();
        soundChanged();
        break;
      case KeyAction::Kind::volumeDown:
        level_.down();
        soundChanged();
        break;
      case KeyAction::Kind::volumeUp:
        level_.up();
        soundChanged();
        break;
      case KeyAction::Kind::pause:
        pause_.pauseKey();
        break;
      case KeyAction::Kind::toggleFullscreen:
        presenter_.toggleFullscreen();
        break;
      case KeyAction::Kind::screenshot:
        saveScreenshot(screen);
        break;
      case KeyAction::Kind::none:
        break;
    }
  }

  // The keys' overlay, over the picture with the game paused, or no more of
  // it. Once it has been seen the title need no longer tell of it.
  void showKeys(bool shown) {
    pause_.showKeys(shown);
    presenter_.showKeysOverlay(shown);
    if (shown && !keysSeen_) {
      keysSeen_ = true;
      if (!titleRestoreAt_) presenter_.setTitle(title());
    }
  }

  // The music and the beep at the level the sound keys set, the level shown
  // over the picture for a moment.
  void soundChanged() {
    music_->setLevel(level_.heard());
    beeper_.setVolume(level_.heard());
    presenter_.showSoundNotice(level_.notice());
    soundNoticeUntil_ = realMicros() + kSoundNotice;
  }

  // The window's title: the game's name, and how to find its keys until
  // they have been looked at.
  std::string title() const { return keysSeen_ ? kTitle : std::string(kTitle) + " - F1: keys"; }

  void saveScreenshot(const Framebuffer& screen) {
    const std::string dir = screenshotDirectory(
        {std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME"), currentDirectory(), isDirectory});
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::string path = freshScreenshotPath(dir, local, [](const std::string& p) {
      struct stat info {};
      return lstat(p.c_str(), &info) == 0;
    });
    // As the player sees it: whole pixels, in about the screen's proportions.
    const IntegerLayout scale = screenshotScale(screen.width(), screen.height());
    const std::vector<std::uint8_t> rgba =
        wholePixelRgba(screen.toRgb(), screen.width(), screen.height(), scale.sx, scale.sy);
    std::string error;
    if (writeRgbaPng(scale.picture.w, scale.picture.h, rgba, path, &error)) {
      presenter_.setTitle(std::string(kTitle) + " - screenshot saved to " + path);
    } else {
      presenter_.setTitle(std::string(kTitle) + " - screenshot failed: " +
                          (error.empty() ? "cannot write " + path : error));
    }
    titleRestoreAt_ = realMicros() + kTitleMessage;
  }

  // The X server went away: the run ends as when the window is closed, with
  // one line to say why.
  void endIfDisplayGone() {
    if (!displayWentAway()) return;
    if (!toldDisplayGone_) std::cerr << "grendara: the display went away; the game ends\n";
    toldDisplayGone_ = true;
    throw ProgramEnd{0};
  }

  void endIfEnding() const {
    if (ending_) throw *ending_;
  }

  // The title's message, and the sound's notice, go once their time is up.
  void restoreTitleIfDue(std::int64_t now) {
    if (soundNoticeUntil_ && now >= *soundNoticeUntil_) {
      presenter_.showSoundNotice({});
      soundNoticeUntil_.reset();
    }
    if (!titleRestoreAt_ || now < *titleRestoreAt_) return;
    presenter_.setTitle(title());
    titleRestoreAt_.reset();
  }

  // Declared first, so SDL shuts down after everything that uses it.
  SdlVideo sdl_;
  Presenter presenter_;
  Beeper beeper_;
  SdlPads pads_;
  std::unique_ptr<MusicAtLevel> music_;
  SoundLevel level_{100, false};
  WindowPause pause_{true};
  std::int64_t heldMicros_ = 0;  // all the real time the game stood paused
  bool keysSeen_ = false;        // F1 was pressed
  bool toldDisplayGone_ = false;
  KeyboardBuffer keys_;
  RealTimePacer pacer_;
  Cadence pump_{kPumpInterval};
  FrameSchedule frames_{1000000 / 60};
  std::optional<std::int64_t> titleRestoreAt_;
  std::optional<std::int64_t> soundNoticeUntil_;
  // The window closed while polls passed: the end the next call brings.
  std::optional<ProgramEnd> ending_;
};

bool envSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const WindowOptions& options, std::string* error) {
  std::string message;
  // Nothing to connect to: said in one line here, before SDL's drivers try
  // and print messages of their own.
  if (!envSet("DISPLAY") && !envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER")) {
    if (error) {
      *error =
          "cannot open a window: neither DISPLAY nor WAYLAND_DISPLAY is set"
          " (no display? try --headless)";
    }
    return nullptr;
  }
  // Only X is there to try; the other drivers would fail noisily.
  if (!envSet("WAYLAND_DISPLAY") && !envSet("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // Before SDL_Init: SDL keeps the X error handler it finds and puts it back
  // as it shuts down, just before the last requests for our window reach the
  // server.
  passOverErrorsOfGoneWindows();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    message =
        std::string("cannot open a window: ") + SDL_GetError() + " (no display? try --headless)";
    SDL_Quit();
    if (error) *error = message;
    return nullptr;
  }
  // Without a display SDL falls back to drivers that draw nowhere; unless one
  // was asked for by name, that is no window at all.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && !envSet("SDL_VIDEODRIVER") &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_Quit();
    if (error) *error = "cannot open a window: no display found (no display? try --headless)";
    return nullptr;
  }
  auto backend = std::make_unique<WindowBackend>();
  if (!backend->open(options, &message)) {
    if (error) *error = message;
    return nullptr;
  }
  return backend;
}

}  // namespace grendara
