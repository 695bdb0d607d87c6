// The grendara program: reads the command line and the settings file, sets up
// the platform on the window or headless backend, runs the game and writes
// what the run was asked to leave behind (state dump, screenshot, trace).
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "backends/headless/headless_backend.h"
#include "core/command_line.h"
#include "core/exit_status.h"
#include "core/program_start.h"
#include "core/run_files.h"
#include "core/run_start.h"
#include "game/state_json.h"
#include "platform/console/png_writer.h"
#include "platform/console_platform.h"
#include "platform/files/regular_file.h"
#include "platform/input/key_recorder.h"
#include "platform/settings/install_paths.h"
#include "platform/settings/settings.h"
#include "platform/time/time_of_day.h"
#ifdef GRENDARA_HAVE_WINDOW
#include "backends/window/window_backend.h"
#endif

using namespace grendara;

namespace {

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

// SIGTERM, Ctrl-C (SIGINT) and a closed terminal (SIGHUP) end the game as a
// quit would: the platform sees the request at the next moment of game time
// and ends the run with status 0, a save under way finished or undone.
void onTerminate(int) {
  requestProgramEnd();
}

void endOnTerminate() {
  struct sigaction terminate {};
  terminate.sa_handler = onTerminate;
  sigemptyset(&terminate.sa_mask);
  for (const int caught : {SIGTERM, SIGINT, SIGHUP}) sigaction(caught, &terminate, nullptr);
}

// What the run was asked for: the command line, the settings file and the key script.
struct Asked {
  RunOptions options;
  Settings settings;
  std::optional<KeyScriptReader> script;
  ScriptStart scriptStart;  // what the script says of the start
};

// The key script of --keys, checked whole; the status to exit with when it is no script.
std::optional<int> readKeyScript(Asked& asked) {
  const std::string& path = *asked.options.keysFile;
  // The script is read through once to check it, then again as the game
  // reads its keys; neither pass keeps it whole.
  std::string why;
  auto in = openKeyScript(path, why);
  if (!in) return failWith(std::cerr, "cannot read key script '" + path + "' (" + why + ")");
  auto checked = checkKeyScript(*in);
  if (auto* error = std::get_if<KeyScriptError>(&checked))
    return failWith(std::cerr, path + ": " + error->describe());
  asked.scriptStart = std::get<ScriptStart>(checked);
  in->clear();
  in->seekg(0);
  asked.script.emplace(std::move(in));
  return std::nullopt;
}

// `text` on standard output (the help, the version); the status to exit with.
int show(const std::string& text) {
  std::cout << text << std::flush;
  if (!std::cout) return failWith(std::cerr, "cannot write to standard output", kOutputFailed);
  return 0;
}

// Reads the command line, the settings file and the key script into `asked`;
// the status to exit with when the run goes no further (help, version, errors).
std::optional<int> readOptions(int argc, char** argv, Asked& asked) {
  const CommandLine command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (std::holds_alternative<ShowHelp>(command)) return show(usageText());
  if (std::holds_alternative<ShowVersion>(command)) return show("grendara " GRENDARA_VERSION "\n");
  if (auto* error = std::get_if<CommandLineError>(&command))
    return failWith(std::cerr, error->line());
  asked.options = std::get<RunOptions>(command);
  // Settled once, here: the game itself reads no file or variable for them.
  asked.settings = loadSettings(std::cerr);
  // Before any output is opened: none may write over an input or another output.
  const std::string clash = whyRunFilesClash(
      asked.options, settingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")).string(),
      withCommandLine(asked.settings.preferences, asked.options).soundfont);
  if (!clash.empty()) return failWith(std::cerr, clash);
  // From here on SIGTERM, SIGINT and SIGHUP are a request the game sees at its next moment.
  endOnTerminate();
  if (asked.options.keysFile) return readKeyScript(asked);
  return std::nullopt;
}

// The recording, opened and begun before the game starts; nullptr with `why`
// set when it cannot be written.
std::unique_ptr<KeyRecorder> startRecording(const RunOptions& options, const ScriptStart& start,
                                            std::string& why) {
  auto sink = openRecordFile(*options.record, why);
  if (!sink) return nullptr;
  auto recorder = std::make_unique<KeyRecorder>(std::move(*sink), *options.record, std::cerr);
  why = recorder->start(start);
  if (!why.empty()) return nullptr;
  return recorder;
}

// One run of the game, and all it leaves to be written once the game has ended.
struct GameRun {
  std::optional<ConsoleFonts> fonts;
  std::unique_ptr<Backend> backend;
  std::unique_ptr<KeyRecorder> recorder;
  std::optional<ConsolePlatform> platform;
  std::optional<Game> game;
  std::ofstream trace;
};

// The backend the run asks for: headless, or the window with its sound.
std::unique_ptr<Backend> makeBackend(const RunOptions& options, const Preferences& preferences,
                                     const ConsoleFonts& fonts, std::string& why) {
  if (options.headless) return std::make_unique<HeadlessBackend>();
#ifdef GRENDARA_HAVE_WINDOW
  return makeWindowBackend(
      WindowOptions{preferences.fullscreen, preferences.mute, preferences.soundfont,
                    preferences.volume, preferences.pauseUnfocused, preferences.integerScale,
                    preferences.windowWidth, preferences.windowHeight, &fonts.font8},
      &why);
#else
  (void)preferences;
  (void)fonts;
  why = "this build has no window; run with --headless";
  return nullptr;
#endif
}

// Sets up the fonts, the backend, the recording, the platform, the game and
// its trace; the status to exit with when one cannot be had.
std::optional<int> setUp(GameRun& run, Asked& asked, const RunStart& start) {
  const RunOptions& options = asked.options;
  std::string fontError;
  run.fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &fontError);
  if (!run.fonts) return failWith(std::cerr, fontError);

  std::string why;
  run.backend = makeBackend(options, start.preferences, *run.fonts, why);
  if (!run.backend) return failWith(std::cerr, why);

  // Opened last before the game, so an earlier recording of that name stays
  // as it was when the run cannot start at all.
  if (options.record) {
    run.recorder = startRecording(options, start.escapes(), why);
    if (!run.recorder)
      return failWith(std::cerr,
                      "cannot write the recording '" + *options.record + "' (" + why + ")");
  }

  ConsolePlatform& platform =
      run.platform.emplace(*run.backend, *run.fonts, scaledPacing(start.preferences.speed));
  platform.clock().setStart(start.clockAtStart);
  if (asked.script) platform.setKeyScript(std::move(*asked.script));
  platform.setRecorder(run.recorder.get());

  Game& game = run.game.emplace(platform);
  game.cipher = findSaveCipher(asked.settings.cipherKey);
  // A save typed without a folder goes to the player's data home, wherever the game was started.
  game.cipher.savesFolder =
      savesFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")).string();
  // Installed, the tracks lie beside the program; in the build tree, where they were written.
  const MusicDirectory music = findMusicDirectory(runningProgram(), GRENDARA_INSTALLED_MUSIC,
                                                  GRENDARA_MUSIC_DIR, GRENDARA_BUILT_AT);
  if (!music.found)
    std::cerr << "grendara: no music: the tracks' folder '" << music.path << "' is not there\n";
  game.musicDirectory = music.path;
  game.noFlash = start.preferences.noFlash;
  game.speed = start.preferences.speed;
  if (options.trace) {
    run.trace.open(*options.trace, std::ios::binary | std::ios::trunc);
    if (!run.trace)
      return failWith(std::cerr, "cannot write trace '" + *options.trace + "'", kOutputFailed);
    const long limit = options.traceLimit.value_or(-1);
    game.beforeKeyWait = [&trace = run.trace, limit](const Game& g) {
      if (limit >= 0 && g.turn > limit) return;
      trace << stateToJson(g.state, "\"turn\":" + std::to_string(g.turn)) << '\n';
      // A trace cut short is whole on disk as soon as its last turn is written.
      if (g.turn == limit) trace.flush();
    };
  }
  return std::nullopt;
}

// Plays the game to its end; the status it ended with.
int play(Game& game) {
  try {
    programStart(game);
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return 0;
}

// Writes what the run was asked to leave behind; the status to exit with.
int leaveBehind(GameRun& run, const RunOptions& options, int status) {
  // Every file the run leaves behind is checked after its last write: a full
  // disk is one line and a non-zero status, never a quiet success. The
  // recording told of its failure the moment it failed.
  if (run.recorder) {
    run.recorder->finish();
    if (!run.recorder->good()) status = kOutputFailed;
  }
  if (options.trace) {
    run.trace.close();
    if (run.trace.fail())
      return failWith(std::cerr, "cannot write trace '" + *options.trace + "'", kOutputFailed);
  }
  if (options.dumpState) {
    std::ofstream out(*options.dumpState, std::ios::binary | std::ios::trunc);
    out << stateToJson(run.game->state) << '\n';
    out.close();
    if (out.fail())
      return failWith(std::cerr, "cannot write state dump '" + *options.dumpState + "'",
                      kOutputFailed);
  }
  if (options.screenshot) {
    std::string error;
    if (!writePng(run.platform->screen(), *options.screenshot, &error))
      return failWith(std::cerr, error, kOutputFailed);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Asked asked;
  if (const auto status = readOptions(argc, argv, asked)) return *status;

  const auto settled =
      settleRun(asked.options, asked.settings.preferences, asked.scriptStart, realTimeOfDay());
  if (auto* why = std::get_if<std::string>(&settled)) return failWith(std::cerr, *why);

  GameRun run;
  if (const auto status = setUp(run, asked, std::get<RunStart>(settled))) return *status;
  const int status = play(*run.game);

  return leaveBehind(run, asked.options, status);
}
