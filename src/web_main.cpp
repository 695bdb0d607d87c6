// The game in the browser page: settles the settings from the page's storage,
// sets up the platform on the web backend and runs the game. With ?keys=TEXT
// (and &clock=S) in the address it plays that key script instead, as
// --headless --keys --clock does, in a scratch folder of its own, and leaves
// the state dump and the screenshot in window.grendaraResult.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>

#include "backends/headless/headless_backend.h"
#include "backends/web/page_bridge.h"
#include "backends/web/page_replay.h"
#include "backends/web/stored_png.h"
#include "backends/web/web_backend.h"
#include "core/command_line.h"
#include "core/exit_status.h"
#include "core/program_start.h"
#include "core/run_start.h"
#include "game/state_json.h"
#include "platform/console_platform.h"
#include "platform/input/key_recorder.h"
#include "platform/input/key_script.h"
#include "platform/settings/settings.h"
#include "platform/time/real_time_pacer.h"
#include "platform/time/time_of_day.h"

using namespace grendara;

namespace {

// The saved games' folder: kept in the browser's storage for the player; for a key script, a
// scratch folder that the storage never fills nor sees, so that a link can neither overwrite
// the player's saves nor read them.
constexpr const char* kSaveFolder = "/saves";
// The longest key script taken from the address.
constexpr std::size_t kKeyScriptLimit = 1u << 20;
// The most game time a key script from the address plays: six hours, far more than a game
// needs, and at most seconds of the page's time.
constexpr std::int64_t kScriptGameTimeLimit = std::int64_t{6} * 3600 * 1000000;
// A key script gives the page a turn at least this often in real time, so that the page
// answers at once however long the script plays. Nothing reaches the game meanwhile.
constexpr std::int64_t kPageTurnInterval = 20000;

// A key script played in the page: headless, giving the page its turns, and stopped once its
// game time runs past the limit.
class ScriptedPageBackend final : public HeadlessBackend {
 public:
  void clockAdvanced(GameClock& clock, const Framebuffer&) override {
    if (clock.micros() > kScriptGameTimeLimit) {
      overran_ = true;
      throw ProgramEnd{kUsageError};
    }
    if (pageTurn_.due(page::realMicros())) {
      page::sleepMicros(0);
      pageTurn_.done(page::realMicros());
    }
  }

  bool overran() const { return overran_; }

 private:
  Cadence pageTurn_{kPageTurnInterval};
  bool overran_ = false;
};

// A text read a block at a time, the page getting its turns between blocks: a long key script
// is checked whole before it plays.
class TextWithPageTurns final : public std::streambuf {
 public:
  explicit TextWithPageTurns(std::string& text) : text_(text) {}

 protected:
  int_type underflow() override {
    if (at_ >= text_.size()) return traits_type::eof();
    if (pageTurn_.due(page::realMicros())) {
      page::sleepMicros(0);
      pageTurn_.done(page::realMicros());
    }
    char* block = text_.data() + at_;
    const std::size_t size = std::min(kBlock, text_.size() - at_);
    setg(block, block, block + size);
    at_ += size;
    return traits_type::to_int_type(*block);
  }

 private:
  static constexpr std::size_t kBlock = 4096;
  std::string& text_;
  std::size_t at_ = 0;
  Cadence pageTurn_{kPageTurnInterval};
};

// A run that cannot start or go on: its one line on standard error and in the page, and for a
// key script in its result as well.
int refuse(const std::string& message, bool scripted) {
  const std::string line = "grendara: " + message;
  page::showMessage(line);
  if (scripted) page::publishError(line);
  return failWith(std::cerr, message);
}

// The recording the player opened in the page, checked whole, and its start; nullopt when there
// is none, or when it cannot be played (the page is told why, and the game plays live).
std::optional<KeyScriptReader> openedReplay(ScriptStart& start, int& pace) {
  std::optional<page::Replay> replay = page::takeReplay();
  if (!replay) return std::nullopt;
  if (replay->script.size() > kKeyScriptLimit) {
    page::replayRefused("grendara: the recording is longer than the " +
                        std::to_string(kKeyScriptLimit) + " bytes a page plays");
    return std::nullopt;
  }
  TextWithPageTurns text(replay->script);
  std::istream in(&text);
  auto checked = checkKeyScript(in);
  if (auto* error = std::get_if<KeyScriptError>(&checked)) {
    page::replayRefused("grendara: the recording: " + error->describe());
    return std::nullopt;
  }
  start = std::get<ScriptStart>(checked);
  pace = replay->pace;
  return KeyScriptReader(std::make_unique<std::istringstream>(std::move(replay->script)));
}

// The player's settings as the page keeps them: the cipher key and the music's
// volume. Mute is the page's own button, stored beside them.
struct PageSettings {
  std::string cipherKey{kDefaultCipherKey};
  int volume = kLoudestVolume;
};

PageSettings pageSettings() {
  PageSettings settings;
  if (auto key = page::storedSetting("cipherKey")) {
    if (isCipherKey(*key)) {
      settings.cipherKey = *key;
    } else {
      std::cerr << "grendara: the stored cipher key is not five digits; the default one is used\n";
    }
  }
  if (auto volume = page::storedSetting("volume")) {
    if (auto v = wholeNumberIn(*volume, 0, kLoudestVolume)) settings.volume = *v;
  }
  return settings;
}

}  // namespace

int main() {
  std::optional<std::string> keys = page::addressParameter("keys");
  const bool scripted = keys.has_value();
  std::string fontError;
  const auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &fontError);
  if (!fonts) return refuse(fontError, scripted);

  // The address asks what a command line would: a key script (keys for the
  // game and nothing else, checked whole first) and the clock it starts at.
  RunOptions asked;
  std::optional<KeyScriptReader> script;
  ScriptStart start;
  if (keys) {
    if (keys->size() > kKeyScriptLimit)
      return refuse(
          "keys= is longer than the " + std::to_string(kKeyScriptLimit) + " bytes a page plays",
          scripted);
    TextWithPageTurns text(*keys);
    std::istream in(&text);
    auto checked = checkKeyScript(in);
    if (auto* error = std::get_if<KeyScriptError>(&checked))
      return refuse("keys=: " + error->describe(), scripted);
    start = std::get<ScriptStart>(checked);
    script.emplace(std::make_unique<std::istringstream>(*keys));
    if (auto clock = page::addressParameter("clock")) {
      const auto seconds = timeOfDayIn(*clock);
      if (!seconds)
        return refuse("clock= needs seconds since midnight, 0 to below " +
                          std::to_string(kSecondsPerDay) + ", not '" + *clock + "'",
                      scripted);
      asked.clock = *seconds;
      // The address's clock stands over the script's own, where a command
      // line's would refuse a recording that starts at another.
      start.clockAtStart.reset();
    }
  }

  // The page's files start with no umask of their own: saves are made as a desktop makes them,
  // readable and writable by their owner.
  ::umask(022);
  if (scripted) {
    ::mkdir(kSaveFolder, 0755);
  } else {
    page::mountSaves(kSaveFolder);
  }
  if (::chdir(kSaveFolder) != 0) return refuse("no folder for the saved games", scripted);
  const PageSettings settings = pageSettings();
  // A live game may replay a recording the player opened, and the keyboard takes over after it.
  int replayPace = 1;
  if (!scripted) script = openedReplay(start, replayPace);
  Game* replayed = nullptr;
  const Framebuffer* replayedScreen = nullptr;

  std::unique_ptr<Backend> backend;
  ScriptedPageBackend* scriptedBackend = nullptr;
  if (scripted) {
    auto made = std::make_unique<ScriptedPageBackend>();
    scriptedBackend = made.get();
    backend = std::move(made);
  } else {
    WebOptions web;
    web.volume = settings.volume;
    web.replay = script.has_value();
    web.replayPace = replayPace;
    web.replayEnded = [&replayed, &replayedScreen] {
      if (replayed) page::replayEnded(stateToJson(replayed->state), storedPng(*replayedScreen));
    };
    backend = makeWebBackend(web);
  }
  // The page keeps no preferences of a settings file's: the script's start, else the defaults.
  const auto settled = settleRun(asked, Preferences{}, start, realTimeOfDay());
  if (auto* why = std::get_if<std::string>(&settled)) return refuse(*why, scripted);
  const RunStart& run = std::get<RunStart>(settled);
  ConsolePlatform platform(*backend, *fonts, scaledPacing(run.preferences.speed));
  platform.clock().setStart(run.clockAtStart);
  if (script) platform.setKeyScript(std::move(*script));
  // Every live game is recorded as --record records it, for the page to download.
  std::optional<KeyRecorder> recorder;
  if (!scriptedBackend) {
    recorder.emplace(
        [](std::string_view text) {
          page::keepRecorded(text);
          return std::string();
        },
        "the page's recording", std::cerr);
    recorder->start(run.escapes());
    platform.setRecorder(&*recorder);
  }

  Game game(platform);
  // The page runs no programs: the cipher is built in, under the name of the program it stands for.
  // No saves folder: the page's saves stay in the folder it runs in, its stored ones.
  game.cipher = SaveCipher{"dovadez", settings.cipherKey};
  game.musicDirectory = GRENDARA_MUSIC_DIR;
  game.noFlash = run.preferences.noFlash;
  game.speed = run.preferences.speed;
  replayed = &game;
  replayedScreen = &platform.screen();

  int status = 0;
  try {
    programStart(game);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  if (recorder) recorder->finish();
  if (!scriptedBackend) return status;
  page::publishResult(stateToJson(game.state), storedPng(platform.screen()));
  if (scriptedBackend->overran())
    return refuse("the key script plays on past six hours of game time, the most a page plays",
                  scripted);
  return status;
}
