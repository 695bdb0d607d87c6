// The game in the browser page: settles the settings from the page's storage,
// sets up the platform on the web backend and runs the game, and tells the page
// when it has ended. With a key script in the address (keys=, keys64=, #keys= or
// script=, and clock=, speed=, noflash=) it plays that script instead, as
// --headless --keys --clock --speed --no-flash does, in a scratch folder of its
// own, and leaves the state dump, the screenshot and the exit status in
// window.grendaraResult, or the desktop's refusal and status.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <variant>
#include <vector>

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
// The most game time a key script from the address plays: six hours, far more than a game
// needs, and at most seconds of the page's time.
constexpr std::int64_t kScriptGameTimeLimit = std::int64_t{6} * 3600 * 1000000;
// A key script gives the page a turn at least this often in real time, so that the page
// answers at once however long the script plays. Nothing reaches the game meanwhile.
constexpr std::int64_t kPageTurnInterval = 40000;
// The page's clock is read once in this many advances of the game clock: each reading is a
// call out to the page, and no drawing takes long enough for the turn to come late.
constexpr int kAdvancesPerLook = 64;

// A key script played in the page: headless, giving the page its turns, and stopped once its
// game time runs past the limit.
class ScriptedPageBackend final : public HeadlessBackend {
 public:
  void clockAdvanced(GameClock& clock, const Framebuffer&) override {
    if (clock.micros() > kScriptGameTimeLimit) {
      overran_ = true;
      throw ProgramEnd{kUsageError};
    }
    if (++advances_ < kAdvancesPerLook) return;
    advances_ = 0;
    if (pageTurn_.due(page::realMicros())) {
      page::yieldToPage();
      pageTurn_.done(page::realMicros());
    }
  }

  bool overran() const { return overran_; }

 private:
  Cadence pageTurn_{kPageTurnInterval};
  int advances_ = 0;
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
      page::yieldToPage();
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
// key script in its result as well, with the status the desktop exits with.
int refuse(const std::string& message, bool scripted) {
  const std::string line = "grendara: " + message;
  page::showMessage(line);
  if (scripted) page::publishError(line, kUsageError);
  return failWith(std::cerr, message);
}

// The address's clock=, speed= and noflash= as the command line's --clock, --speed and
// --no-flash (noflash=1) or --flash (noflash=0), read by the command line's own reader: a value
// it refuses is refused in its very words, as the desktop's run of the same would be.
std::variant<RunOptions, std::string> linkOptions() {
  struct Named {
    const char* parameter;
    const char* option;
  };
  static constexpr Named kNamed[] = {{"clock", "--clock"}, {"speed", "--speed"}};
  std::vector<std::string> arguments;
  for (const Named& named : kNamed)
    if (auto value = page::addressParameter(named.parameter))
      arguments.push_back(std::string(named.option) + "=" + *value);
  if (auto noFlash = page::addressParameter("noflash")) {
    if (*noFlash != "1" && *noFlash != "0") return "noflash= needs 1 or 0, not '" + *noFlash + "'";
    arguments.push_back(*noFlash == "1" ? "--no-flash" : "--flash");
  }
  const CommandLine command = parseCommandLine(arguments);
  if (auto* error = std::get_if<CommandLineError>(&command)) return error->line();
  return std::get<RunOptions>(command);
}

// Where `text` first strays from UTF-8, as a key script's error names a place: the line and
// the column (a character to a column, as the script's reader counts them); nullopt when it is
// all UTF-8.
std::optional<KeyScriptError> notUtf8(const std::string& text) {
  int line = 1, column = 1;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = [&](std::size_t i) {
      return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned lead = byte(at);
    std::size_t length = 1;
    unsigned low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // no overlong forms
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else if (lead >= 0x80) {
      length = 0;
    }
    bool whole = length > 0;
    for (std::size_t i = 1; whole && i < length; ++i) {
      const unsigned next = byte(at + i);
      whole = at + i < text.size() &&
              (i == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF);
    }
    if (!whole) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", lead);
      return KeyScriptError{
          line, column,
          std::string("the byte ") + hex + " is not UTF-8 text (keys64= carries any bytes)"};
    }
    if (lead == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    at += length;
  }
  return std::nullopt;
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
  std::optional<page::LinkScript> keys = page::linkScript(kKeyScriptLimit);
  const bool scripted = keys.has_value();

  // The address asks what a command line would, checked in the desktop's order and refused in
  // its words: the options, then the key script (keys for the game and nothing else, checked
  // whole first, named as the address names it), then whether the two ask for one game.
  RunOptions asked;
  std::optional<KeyScriptReader> script;
  ScriptStart start;
  if (keys) {
    auto options = linkOptions();
    if (auto* why = std::get_if<std::string>(&options)) return refuse(*why, scripted);
    asked = std::get<RunOptions>(options);
    asked.keysFile = keys->name;
    if (keys->size > kKeyScriptLimit)
      return refuse("cannot read key script '" + keys->name + "' (it is larger than " +
                        std::to_string(kKeyScriptLimit) + " bytes)",
                    scripted);
    if (keys->text) {
      if (auto error = notUtf8(keys->bytes))
        return refuse(keys->name + ": " + error->describe(), scripted);
    }
    TextWithPageTurns text(keys->bytes);
    std::istream in(&text);
    auto checked = checkKeyScript(in);
    if (auto* error = std::get_if<KeyScriptError>(&checked))
      return refuse(keys->name + ": " + error->describe(), scripted);
    start = std::get<ScriptStart>(checked);
    script.emplace(std::make_unique<std::istringstream>(std::move(keys->bytes)));
  }
  std::string fontError;
  const auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &fontError);
  if (!fonts) return refuse(fontError, scripted);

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
  if (!scriptedBackend) {
    showLastPicture(*backend, platform.screen());
    page::gameEnded();
    return status;
  }
  page::publishResult(stateToJson(game.state), storedPng(platform.screen()), status);
  if (scriptedBackend->overran())
    return refuse("the key script plays on past six hours of game time, the most a page plays",
                  scripted);
  return status;
}
