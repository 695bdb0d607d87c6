// The web backend: waits for the page while the game clock is ahead of the
// page's, each wait one timer that a key or the next animation frame may end
// early; presents the picture as soon as the game waits and at the display's
// frame ticks while it draws, at most once an animation frame; and takes the
// page's key events into the keyboard buffer.
#include "backends/web/web_backend.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "backends/web/page_bridge.h"
#include "backends/web/page_keys.h"
#include "backends/web/page_pads.h"
#include "backends/web/page_touch.h"
#include "backends/web/web_music.h"
#include "platform/input/gamepad_map.h"
#include "platform/input/key_map.h"
#include "platform/input/keyboard_buffer.h"
#include "platform/time/real_time_pacer.h"

namespace grendara {
namespace {

// The page gets a turn at least this often, however long the game draws.
constexpr std::int64_t kYieldInterval = 20000;
// The longest single wait at a prompt with nothing else to do.
constexpr std::int64_t kIdleWait = 1000000;
constexpr std::int64_t kFrameInterval = 1000000 / 60;
// The longest wait for an animation frame the page may never show (hidden).
constexpr std::int64_t kFrameLook = 100000;
// How often a paused game looks whether the page lets it go on.
constexpr std::int64_t kPausedLook = 100000;

// Whether `count` bytes at `a` and `b` are the same. Every picture compares
// nearly all its rows: a loop that looks at each byte once, with no early
// way out, the compiler does sixteen bytes at a time.
bool sameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t count) {
  std::uint8_t differ = 0;
  for (std::size_t i = 0; i < count; ++i) differ |= static_cast<std::uint8_t>(a[i] ^ b[i]);
  return differ == 0;
}

class WebBackend final : public Backend {
 public:
  explicit WebBackend(const WebOptions& options)
      : replaying_(options.replay),
        pace_(std::max(options.replayPace, 1)),
        replayEnded_(options.replayEnded) {
    if (options.volume > 0) music_ = std::make_unique<WebMusicDevice>(options.volume);
    page::listenToPageKeys([this](const std::string& key) { return pageKey(key); });
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, onKeyDown);
    emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, true, onKeyPress);
    page::listenToPads([this](const PadState& pads) { padKeys(pads); });
  }
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;
  ~WebBackend() override {
    page::stopListeningToPads();
    page::stopListeningToPageKeys();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
    emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, true, nullptr);
  }

  void clockAdvanced(GameClock& clock, const Framebuffer& screen) override {
    const std::int64_t now = page::realMicros();
    if (pacer_.sleepNeeded(paced(clock.micros()), now) > 0) {
      sleepUntilDue(paced(clock.micros()), screen);
    } else if (yield_.due(now)) {
      presentIfDue(screen, now);
      page::sleepMicros(0);
      yield_.done(page::realMicros());
      holdWhilePaused(screen);  // the page's turn may have paused the game
    } else {
      presentIfDue(screen, now);
    }
  }

  bool hasKeyboard() const override { return true; }

  // The polls of a turn waited out in one wait, which a key ends at once.
  long emptyPolls(GameClock& clock, const Framebuffer& screen, long most, double every) override {
    goLive();
    const std::int64_t game = paced(clock.micros());  // the pace a replay left behind
    holdWhilePaused(screen);
    std::int64_t now = page::realMicros();
    pacer_.sleepNeeded(game, now);  // a long stall is forgiven here too
    const auto lastMoment = static_cast<std::int64_t>(
        std::ceil(static_cast<double>(game) + static_cast<double>(most) * every));
    // The turn's picture is drawn: it goes out now rather than at the next tick.
    presentWaiting(screen, now);
    for (;;) {
      // Polls whose moment has passed found nothing: a key would still be waiting.
      const long passed = pacer_.pollsDue(game, now, most, every);
      if (!keys_.empty() || passed >= most || programEndRequested()) return passed;
      waitFor(pacer_.lead(lastMoment, now), now);
      yield_.done(page::realMicros());
      if (page::paused()) {
        holdWhilePaused(screen);
      }
      now = page::realMicros();
      presentWaiting(screen, now);
    }
  }

  std::string takeKey(GameClock&, const Framebuffer& screen) override {
    goLive();
    holdWhilePaused(screen);
    presentIfDue(screen, page::realMicros());
    return keys_.take();
  }

  TypedKey waitKey(const Framebuffer& screen) override {
    goLive();
    const std::int64_t start = page::realMicros();
    const std::int64_t heldBefore = heldMicros_;
    for (;;) {
      endIfRequested();
      holdWhilePaused(screen);
      const std::int64_t now = page::realMicros();
      // The echo of the key before is drawn: it goes out now.
      presentWaiting(screen, now);
      if (!keys_.empty()) break;
      waitFor(kIdleWait, now);
      yield_.done(page::realMicros());
    }
    // The time at the prompt passes on the game clock as well; paused, the
    // game did not wait.
    return {keys_.take(), page::realMicros() - start - (heldMicros_ - heldBefore)};
  }

  void beep() override { page::beep(); }

  MusicDevice& musicDevice() override { return *music_; }

  void saveWritten() override { page::syncSaves(); }

  void presentNow(const Framebuffer& screen) { present(screen); }

  void promptOpened(bool number) override { page::promptOpened(number); }
  void promptClosed() override { page::promptClosed(); }

 private:
  // Game time `game` as the pacer keeps it in step with real time: a replay's
  // runs `pace_` times faster.
  std::int64_t paced(std::int64_t game) {
    lastGame_ = game;
    return pacedFrom_ + (game - paceFrom_) / pace_;
  }

  // The real keyboard is read: a replay's script is used up, and from here
  // on the game plays at real time, the keys pressed while it played dropped.
  void goLive() {
    if (!replaying_) return;
    replaying_ = false;
    pacedFrom_ = paced(lastGame_);
    paceFrom_ = lastGame_;
    pace_ = 1;
    while (!keys_.empty()) keys_.take();
    if (replayEnded_) replayEnded_();
  }

  // A key of the page's touch pad or system keyboard, as the keyboard's;
  // false when the buffer has no room for it.
  bool pageKey(const std::string& key) {
    const bool taken = page::paused() || keys_.push(key);
    page::wakeWaiter();
    return taken;
  }

  // Yields to the page until its clock has caught up with game time `game`,
  // presenting the picture meanwhile.
  void sleepUntilDue(std::int64_t game, const Framebuffer& screen) {
    for (;;) {
      endIfRequested();
      const std::int64_t now = page::realMicros();
      const std::int64_t ahead = pacer_.lead(game, now);
      if (ahead <= 0) return;
      presentIfDue(screen, now);
      if (page::paused()) {
        holdWhilePaused(screen);
        continue;
      }
      waitFor(ahead, now);
      yield_.done(page::realMicros());
    }
  }

  // While the page is paused the game stands still here, the page getting
  // its turns; real time then runs on without the game, which goes on where
  // it stood, neither rushing to catch up nor counting the pause at a prompt.
  void holdWhilePaused(const Framebuffer& screen) {
    if (!page::paused()) return;
    const std::int64_t from = page::realMicros();
    present(screen);
    while (page::paused()) {
      endIfRequested();
      page::sleepMicros(kPausedLook);
    }
    const std::int64_t held = page::realMicros() - from;
    pacer_.holdBack(held);
    heldMicros_ += held;
    yield_.done(page::realMicros());
  }

  // A picture not yet on the canvas waits for a frame from `now` on.
  void noteChange(const Framebuffer& screen, std::int64_t now) {
    if (!frames_.pending() && (screen.version() != shownVersion_ || !shownOnce_))
      frames_.changed(now);
  }

  // A change of the picture is shown at the next frame tick, once the page
  // has shown an animation frame since the picture before.
  void presentIfDue(const Framebuffer& screen, std::int64_t now) {
    noteChange(screen, now);
    if (!frames_.pending() || !frames_.due(now) || !page::frameOpen()) return;
    present(screen);
    frames_.presented();
  }

  // The game waits: nothing changes the picture before the wait ends, so a
  // change goes out at once, as soon as the page allows another frame.
  void presentWaiting(const Framebuffer& screen, std::int64_t now) {
    noteChange(screen, now);
    if (frames_.pending() && page::frameOpen()) {
      present(screen);
      frames_.presented();
    }
  }

  // A wait of at most `micros` that a key ends early, shortened to the
  // waiting picture's tick; a picture held back for the page's next
  // animation frame is let out by that frame.
  void waitFor(std::int64_t micros, std::int64_t now) {
    if (!frames_.pending()) return page::waitForKey(micros);
    if (!page::frameOpen()) return page::waitForKey(std::min(micros, kFrameLook), true);
    page::waitForKey(std::min(micros, std::max<std::int64_t>(frames_.untilDue(now), 1000)));
  }

  void present(const Framebuffer& screen) {
    std::array<std::uint32_t, 256> colours{};
    const int count = screen.mode().colours;
    for (int i = 0; i < count; ++i) {
      const Rgb c = screen.displayColour(i);
      // RGBA bytes in memory order, read as one little-endian word.
      colours[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<std::uint32_t>(c.b) << 16 |
                                             static_cast<std::uint32_t>(c.g) << 8 | c.r;
    }
    const auto& pixels = screen.pixels();
    const auto width = static_cast<std::size_t>(screen.width());
    const int height = screen.height();
    shownVersion_ = screen.version();
    // Only the rows that differ from the canvas's are drawn again (the
    // crosshair's wobble is a few rows), so the page composes only those;
    // another mode or palette is drawn whole.
    int top = 0;
    int bottom = height;
    if (shownOnce_ && colours == shownColours_ && screen.width() == shownWidth_ &&
        pixels.size() == shownPixels_.size()) {
      const auto sameRow = [&](int y) {
        const auto from = static_cast<std::size_t>(y) * width;
        return sameBytes(pixels.data() + from, shownPixels_.data() + from, width);
      };
      while (top < height && sameRow(top)) ++top;
      // Drawing that leaves the very picture on the screen (a status line
      // written again as it was) leaves the canvas and the page's frames alone.
      if (top == height) return;
      while (sameRow(bottom - 1)) --bottom;
    }
    shownColours_ = colours;
    shownWidth_ = screen.width();
    const auto from = static_cast<std::size_t>(top) * width;
    const auto to = static_cast<std::size_t>(bottom) * width;
    // The rows kept as they were are the canvas's already.
    shownPixels_.resize(pixels.size());
    std::copy(pixels.begin() + from, pixels.begin() + to, shownPixels_.begin() + from);
    rgba_.resize(pixels.size());
    std::transform(pixels.begin() + from, pixels.begin() + to, rgba_.begin() + from,
                   [&](std::uint8_t index) { return colours[index]; });
    page::showPicture(reinterpret_cast<const std::uint8_t*>(rgba_.data()), screen.width(), height,
                      top, bottom);
    shownOnce_ = true;
  }

  // The pads' keys go where the keyboard's go; pressed while paused, they
  // are not the game's either.
  void padKeys(const PadState& pads) {
    const std::vector<std::string> keys = pads_.update(pads, page::realMicros());
    if (keys.empty()) return;
    if (!page::paused())
      for (const std::string& key : keys) keys_.push(key);
    page::wakeWaiter();
  }

  static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
    auto& backend = *static_cast<WebBackend*>(self);
    const KeyAction action =
        actionForKeyDown(keyDownFromPage(event->code, event->key, event->altKey, event->repeat));
    switch (action.kind) {
      case KeyAction::Kind::key:
        // Typed while paused, a key is not the game's.
        if (!page::paused()) backend.keys_.push(action.text);
        page::wakeWaiter();
        return true;
      case KeyAction::Kind::pause:
        page::togglePause();
        return true;
      case KeyAction::Kind::toggleFullscreen:
        page::toggleFullscreen();
        return true;
      // The keys' overlay and the sound keys are the page's own (page.js).
      case KeyAction::Kind::showKeys:
      case KeyAction::Kind::muteToggle:
      case KeyAction::Kind::volumeDown:
      case KeyAction::Kind::volumeUp:
      case KeyAction::Kind::screenshot:
        page::saveScreenshot();
        return true;
      case KeyAction::Kind::none:
        break;
    }
    return false;
  }

  static EM_BOOL onKeyPress(int, const EmscriptenKeyboardEvent* event, void* self) {
    if (event->ctrlKey || event->metaKey) return false;
    auto& backend = *static_cast<WebBackend*>(self);
    const std::vector<std::string> keys = keysFromText(event->key);
    if (keys.size() != 1) return false;  // a name like "Enter", not a typed character
    if (!page::paused()) backend.keys_.push(keys.front());
    page::wakeWaiter();
    return true;
  }

  std::unique_ptr<MusicDevice> music_ = std::make_unique<SilentMusicDevice>();
  KeyboardBuffer keys_;
  GamepadKeys pads_;
  RealTimePacer pacer_;
  Cadence yield_{kYieldInterval};
  FrameSchedule frames_{kFrameInterval};
  std::uint64_t shownVersion_ = 0;
  bool shownOnce_ = false;
  std::vector<std::uint32_t> rgba_;
  // The picture on the canvas, as the game's colour indexes and palette.
  std::vector<std::uint8_t> shownPixels_;
  std::array<std::uint32_t, 256> shownColours_{};
  int shownWidth_ = 0;
  std::int64_t heldMicros_ = 0;  // all the real time the game stood paused
  bool replaying_ = false;
  std::int64_t pace_ = 1;
  std::int64_t paceFrom_ = 0;   // the game time the present pace began at
  std::int64_t pacedFrom_ = 0;  // and the paced time it began at
  std::int64_t lastGame_ = 0;
  std::function<void()> replayEnded_;
};

}  // namespace

std::unique_ptr<Backend> makeWebBackend(const WebOptions& options) {
  return std::make_unique<WebBackend>(options);
}

void showLastPicture(Backend& web, const Framebuffer& screen) {
  static_cast<WebBackend&>(web).presentNow(screen);
}

}  // namespace grendara
