// The grendara program: reads the command line and the settings file, sets up
// the platform on the window or headless backend, runs the game and writes
// what the run was asked to leave behind (state dump, screenshot, trace).
#include <signal.h>
#include <sys/time.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "backends/headless/headless_backend.h"
#include "core/command_line.h"
#include "core/program_start.h"
#include "game/state_json.h"
#include "platform/console/png_writer.h"
#include "platform/console_platform.h"
#include "platform/files/regular_file.h"
#include "platform/input/key_recorder.h"
#include "platform/settings/install_paths.h"
#include "platform/settings/settings.h"
#ifdef GRENDARA_HAVE_WINDOW
#include "backends/window/window_backend.h"
#endif

using namespace grendara;

namespace {

constexpr int kUsageError = 2;

double realTimeOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  std::tm local{};
  const std::time_t seconds = now.tv_sec;
  localtime_r(&seconds, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_usec / 1e6;
}

// Exit statuses: 0 the game ended (quit, the menu's exit, the script used up,
// the window closed, SIGTERM); 1 a file the run was asked to leave behind
// could not be written; 2 a bad command line, key script or font, or no display.
constexpr int kOutputFailed = 1;

// The longest key script read: far more keys than any game needs.
constexpr std::size_t kKeyScriptLimit = 64u << 20;

// A key script as a stream: a regular file of sane size, read as the game
// goes, or standard input ("-"), held as text.
std::unique_ptr<std::istream> openKeyScript(const std::string& path, std::string& why) {
  if (path != "-") {
    why = whyNotReadable(path, kKeyScriptLimit);
    if (!why.empty()) return nullptr;
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) why = "it cannot be opened";
    return why.empty() ? std::move(in) : nullptr;
  }
  std::string text;
  char buffer[16 * 1024];
  while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    if (text.size() > kKeyScriptLimit) {
      why = "it is larger than " + std::to_string(kKeyScriptLimit) + " bytes";
      return nullptr;
    }
  }
  return std::make_unique<std::istringstream>(std::move(text));
}

// SIGTERM ends the game as a quit would: the platform sees the request at the
// next moment of game time and ends the run with status 0.
void onTerminate(int) {
  requestProgramEnd();
}

int fail(const std::string& message, int status) {
  std::cerr << "grendara: " << message << '\n';
  return status;
}

// A time of day with every digit it has.
std::string exactly(double seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", seconds);
  return text;
}

// A recording names the settings that shape game time; its replay plays with
// them, and refuses a command line that asks for others, since that would be
// another game. Empty when they agree, else why not.
std::string disagreement(const RunOptions& options, const ScriptStart& script) {
  if (script.clockAtStart && options.clock && *script.clockAtStart != *options.clock)
    return *options.keysFile + " starts the clock at " + exactly(*script.clockAtStart) +
           ", not at " + exactly(*options.clock);
  if (script.speed && options.speed && *script.speed != *options.speed)
    return *options.keysFile + " was played at --speed " + std::to_string(*script.speed) +
           ", not " + std::to_string(*options.speed);
  if (script.noFlash && !*script.noFlash && options.noFlash)
    return *options.keysFile + " was played without --no-flash";
  return {};
}

// The recording, opened and begun before the game starts; nullptr with `why`
// set when it cannot be written.
std::unique_ptr<KeyRecorder> startRecording(const RunOptions& options, const ScriptStart& start,
                                            std::string& why) {
  // Written over, the script being played would be lost as it is read.
  std::error_code ec;
  if (options.keysFile && *options.keysFile != "-" &&
      std::filesystem::equivalent(*options.keysFile, *options.record, ec)) {
    why = "it is the key script being played";
    return nullptr;
  }
  auto sink = openRecordFile(*options.record, why);
  if (!sink) return nullptr;
  auto recorder = std::make_unique<KeyRecorder>(std::move(*sink), *options.record, std::cerr);
  why = recorder->start(start);
  if (!why.empty()) return nullptr;
  return recorder;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (std::holds_alternative<ShowHelp>(command)) {
    std::cout << usageText();
    return 0;
  }
  if (std::holds_alternative<ShowVersion>(command)) {
    std::cout << "grendara " GRENDARA_VERSION "\n";
    return 0;
  }
  if (auto* error = std::get_if<CommandLineError>(&command)) {
    std::cerr << "grendara: " << error->message << " (grendara --help lists the options)\n";
    return kUsageError;
  }
  const RunOptions& options = std::get<RunOptions>(command);
  // Settled once, here: the game itself reads no file or variable for them.
  const Settings settings = loadSettings(std::cerr);
  Preferences preferences = withCommandLine(settings.preferences, options);

  // From here on SIGTERM is a request the game sees at its next moment.
  struct sigaction terminate {};
  terminate.sa_handler = onTerminate;
  sigemptyset(&terminate.sa_mask);
  sigaction(SIGTERM, &terminate, nullptr);

  // The script is read through once to check it, then again as the game
  // reads its keys; neither pass keeps it whole.
  std::optional<KeyScriptReader> script;
  ScriptStart scriptStart;
  if (options.keysFile) {
    std::string why;
    auto in = openKeyScript(*options.keysFile, why);
    if (!in)
      return fail("cannot read key script '" + *options.keysFile + "' (" + why + ")", kUsageError);
    auto checked = checkKeyScript(*in);
    if (auto* error = std::get_if<KeyScriptError>(&checked))
      return fail(*options.keysFile + ": " + error->describe(), kUsageError);
    scriptStart = std::get<ScriptStart>(checked);
    in->clear();
    in->seekg(0);
    script.emplace(std::move(in));
  }

  if (const std::string why = disagreement(options, scriptStart); !why.empty())
    return fail(why, kUsageError);
  // A recording's speed and flash setting hold over the settings file: its
  // replay is the game it recorded, whatever this player's preferences.
  if (scriptStart.speed && !options.speed) preferences.speed = *scriptStart.speed;
  if (scriptStart.noFlash) preferences.noFlash = *scriptStart.noFlash || options.noFlash;
  ScriptStart run;
  run.clockAtStart = options.clock.value_or(scriptStart.clockAtStart.value_or(realTimeOfDay()));
  run.speed = preferences.speed;
  run.noFlash = preferences.noFlash;

  std::string fontError;
  const auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &fontError);
  if (!fonts) return fail(fontError, kUsageError);

  std::unique_ptr<Backend> backend;
  if (options.headless) {
    backend = std::make_unique<HeadlessBackend>();
  } else {
#ifdef GRENDARA_HAVE_WINDOW
    std::string error;
    backend = makeWindowBackend(WindowOptions{preferences.fullscreen, preferences.mute,
                                              preferences.soundfont, preferences.volume},
                                &error);
    if (!backend) return fail(error, kUsageError);
#else
    return fail("this build has no window; run with --headless", kUsageError);
#endif
  }

  // Opened last before the game, so an earlier recording of that name stays
  // as it was when the run cannot start at all.
  std::unique_ptr<KeyRecorder> recorder;
  if (options.record) {
    std::string why;
    recorder = startRecording(options, run, why);
    if (!recorder)
      return fail("cannot write the recording '" + *options.record + "' (" + why + ")",
                  kUsageError);
  }

  ConsolePlatform platform(*backend, *fonts, scaledPacing(preferences.speed));
  platform.clock().setStart(*run.clockAtStart);
  if (script) platform.setKeyScript(std::move(*script));
  platform.setRecorder(recorder.get());

  Game game(platform);
  game.cipher = findSaveCipher(settings.cipherKey);
  // Installed, the tracks lie beside the program; in the build tree, where they were written.
  game.musicDirectory =
      findMusicDirectory(runningProgram(), GRENDARA_INSTALLED_MUSIC, GRENDARA_MUSIC_DIR);
  game.noFlash = preferences.noFlash;
  game.speed = preferences.speed;
  std::ofstream trace;
  if (options.trace) {
    trace.open(*options.trace, std::ios::binary | std::ios::trunc);
    if (!trace) return fail("cannot write trace '" + *options.trace + "'", kOutputFailed);
    const long limit = options.traceLimit.value_or(-1);
    game.beforeKeyWait = [&trace, limit](const Game& g) {
      if (limit >= 0 && g.turn > limit) return;
      trace << stateToJson(g.state, "\"turn\":" + std::to_string(g.turn)) << '\n';
      // A trace cut short is whole on disk as soon as its last turn is written.
      if (g.turn == limit) trace.flush();
    };
  }

  int status = 0;
  try {
    programStart(game);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }

  // Every file the run leaves behind is checked after its last write: a full
  // disk is one line and a non-zero status, never a quiet success. The
  // recording told of its failure the moment it failed.
  if (recorder) {
    recorder->finish();
    if (!recorder->good()) status = kOutputFailed;
  }
  if (options.trace) {
    trace.close();
    if (trace.fail()) return fail("cannot write trace '" + *options.trace + "'", kOutputFailed);
  }
  if (options.dumpState) {
    std::ofstream out(*options.dumpState, std::ios::binary | std::ios::trunc);
    out << stateToJson(game.state) << '\n';
    out.close();
    if (out.fail())
      return fail("cannot write state dump '" + *options.dumpState + "'", kOutputFailed);
  }
  if (options.screenshot) {
    std::string error;
    if (!writePng(platform.screen(), *options.screenshot, &error))
      return fail(error, kOutputFailed);
  }
  return status;
}
