// The game in the browser page: settles the settings from the page's storage,
// sets up the platform on the web backend and runs the game. With ?keys=TEXT
// (and &clock=S) in the address it plays that key script instead, as
// --headless --keys --clock does, and leaves the state dump and the
// screenshot in window.grendaraResult.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <iostream>
#include <memory>
#include <sstream>

#include "backends/headless/headless_backend.h"
#include "backends/web/page_bridge.h"
#include "backends/web/stored_png.h"
#include "backends/web/web_backend.h"
#include "core/program_start.h"
#include "game/state_json.h"
#include "platform/console_platform.h"
#include "platform/input/key_script.h"
#include "platform/settings/settings.h"

using namespace grendara;

namespace {

// The saved games' folder, kept in the browser's storage.
constexpr const char* kSaveFolder = "/saves";
// The longest key script taken from the address.
constexpr std::size_t kKeyScriptLimit = 1u << 20;
constexpr int kUsageError = 2;

double realTimeOfDay() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const double fraction =
      duration_cast<microseconds>(now.time_since_epoch()).count() % 1000000 / 1e6;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// A key script played in the page: headless, but its saves reach the browser's storage too.
class ScriptedPageBackend final : public HeadlessBackend {
 public:
  void saveWritten() override { page::syncSaves(); }
};

int fail(const std::string& message) {
  std::cerr << "grendara: " << message << '\n';
  return kUsageError;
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
  std::string fontError;
  const auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &fontError);
  if (!fonts) return fail(fontError);

  // A key script from the address: keys for the game and nothing else, checked whole first.
  std::optional<KeyScriptReader> script;
  ScriptStart start;
  std::optional<double> clockAtStart;
  if (auto keys = page::addressParameter("keys")) {
    if (keys->size() > kKeyScriptLimit) return fail("the key script is too long");
    std::istringstream in(*keys);
    auto checked = checkKeyScript(in);
    if (auto* error = std::get_if<KeyScriptError>(&checked))
      return fail("the key script: " + error->describe());
    start = std::get<ScriptStart>(checked);
    script.emplace(std::make_unique<std::istringstream>(*keys));
    if (auto clock = page::addressParameter("clock")) {
      std::istringstream number(*clock);
      double seconds = 0;
      if (!(number >> seconds) || !number.eof() || seconds < 0 || seconds >= kSecondsPerDay)
        return fail("clock= takes the seconds since midnight");
      clockAtStart = seconds;
    }
  }

  // The page's files start with no umask of their own: saves are made as a desktop makes them,
  // readable and writable by their owner.
  ::umask(022);
  page::mountSaves(kSaveFolder);
  if (::chdir(kSaveFolder) != 0) return fail("no folder for the saved games");
  const PageSettings settings = pageSettings();

  std::unique_ptr<Backend> backend;
  if (script) {
    backend = std::make_unique<ScriptedPageBackend>();
  } else {
    backend = makeWebBackend(WebOptions{settings.volume});
  }
  const int speed = start.speed.value_or(100);
  ConsolePlatform platform(*backend, *fonts, scaledPacing(speed));
  platform.clock().setStart(clockAtStart.value_or(start.clockAtStart.value_or(realTimeOfDay())));
  if (script) platform.setKeyScript(std::move(*script));

  Game game(platform);
  // The page runs no programs: the cipher is built in, under the name of the program it stands for.
  game.cipher = SaveCipher{"dovadez", settings.cipherKey};
  game.musicDirectory = GRENDARA_MUSIC_DIR;
  game.noFlash = start.noFlash.value_or(false);
  game.speed = speed;

  int status = 0;
  try {
    programStart(game);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  if (script) page::publishResult(stateToJson(game.state), storedPng(platform.screen()));
  return status;
}
