// The game in the browser page: settles the settings from the page's storage,
// sets up the platform on the web backend and runs the game. With ?keys=TEXT
// (and &clock=S) in the address it plays that key script instead, as
// --headless --keys --clock does, and leaves the state dump and the
// screenshot in window.grendaraResult.
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "backends/headless/headless_backend.h"
#include "backends/web/page_bridge.h"
#include "backends/web/stored_png.h"
#include "backends/web/web_backend.h"
#include "core/command_line.h"
#include "core/exit_status.h"
#include "core/program_start.h"
#include "core/run_start.h"
#include "game/state_json.h"
#include "platform/console_platform.h"
#include "platform/input/key_script.h"
#include "platform/settings/settings.h"
#include "platform/time/time_of_day.h"

using namespace grendara;

namespace {

// The saved games' folder, kept in the browser's storage.
constexpr const char* kSaveFolder = "/saves";
// The longest key script taken from the address.
constexpr std::size_t kKeyScriptLimit = 1u << 20;

// A key script played in the page: headless, but its saves reach the browser's storage too.
class ScriptedPageBackend final : public HeadlessBackend {
 public:
  void saveWritten() override { page::syncSaves(); }
};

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
  std::string fontError;
  const auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &fontError);
  if (!fonts) return failWith(std::cerr, fontError);

  // The address asks what a command line would: a key script (keys for the
  // game and nothing else, checked whole first) and the clock it starts at.
  RunOptions asked;
  std::optional<KeyScriptReader> script;
  ScriptStart start;
  if (auto keys = page::addressParameter("keys")) {
    if (keys->size() > kKeyScriptLimit) return failWith(std::cerr, "the key script is too long");
    std::istringstream in(*keys);
    auto checked = checkKeyScript(in);
    if (auto* error = std::get_if<KeyScriptError>(&checked))
      return failWith(std::cerr, "the key script: " + error->describe());
    start = std::get<ScriptStart>(checked);
    script.emplace(std::make_unique<std::istringstream>(*keys));
    if (auto clock = page::addressParameter("clock")) {
      std::istringstream number(*clock);
      double seconds = 0;
      if (!(number >> seconds) || !number.eof() || seconds < 0 || seconds >= kSecondsPerDay)
        return failWith(std::cerr, "clock= takes the seconds since midnight");
      asked.clock = seconds;
      // The address's clock stands over the script's own, where a command
      // line's would refuse a recording that starts at another.
      start.clockAtStart.reset();
    }
  }

  // The page's files start with no umask of their own: saves are made as a desktop makes them,
  // readable and writable by their owner.
  ::umask(022);
  page::mountSaves(kSaveFolder);
  if (::chdir(kSaveFolder) != 0) return failWith(std::cerr, "no folder for the saved games");
  const PageSettings settings = pageSettings();

  std::unique_ptr<Backend> backend;
  if (script) {
    backend = std::make_unique<ScriptedPageBackend>();
  } else {
    backend = makeWebBackend(WebOptions{settings.volume});
  }
  // The page keeps no preferences of a settings file's: the script's start, else the defaults.
  const auto settled = settleRun(asked, Preferences{}, start, realTimeOfDay());
  if (auto* why = std::get_if<std::string>(&settled)) return failWith(std::cerr, *why);
  const RunStart& run = std::get<RunStart>(settled);
  ConsolePlatform platform(*backend, *fonts, scaledPacing(run.preferences.speed));
  platform.clock().setStart(run.clockAtStart);
  if (script) platform.setKeyScript(std::move(*script));

  Game game(platform);
  // The page runs no programs: the cipher is built in, under the name of the program it stands for.
  game.cipher = SaveCipher{"dovadez", settings.cipherKey};
  game.musicDirectory = GRENDARA_MUSIC_DIR;
  game.noFlash = run.preferences.noFlash;
  game.speed = run.preferences.speed;

  int status = 0;
  try {
    programStart(game);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  if (script) page::publishResult(stateToJson(game.state), storedPng(platform.screen()));
  return status;
}
