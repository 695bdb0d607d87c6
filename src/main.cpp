// The grendara program: reads the command line and the cipher setting, sets up
// the platform on the window or headless backend, runs the game and writes
// what the run was asked to leave behind (state dump, screenshot, trace).
#include <sys/time.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "core/command_line.h"
#include "core/program_start.h"
#include "game/state_json.h"
#include "platform/console_platform.h"
#include "platform/headless_backend.h"
#include "platform/png_writer.h"
#include "platform/settings.h"
#ifdef GRENDARA_HAVE_WINDOW
#include "platform/window/window_backend.h"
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

bool readWhole(const std::string& path, std::string& text) {
  if (path == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
    return true;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

int fail(const std::string& message, int status) {
  std::cerr << "grendara: " << message << '\n';
  return status;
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
    std::cerr << "grendara: " << error->message << "\n" << usageText();
    return kUsageError;
  }
  const RunOptions& options = std::get<RunOptions>(command);

  std::optional<KeyScript> script;
  if (options.keysFile) {
    std::string text;
    if (!readWhole(*options.keysFile, text))
      return fail("cannot read key script '" + *options.keysFile + "'", kUsageError);
    auto parsed = parseKeyScript(text);
    if (auto* error = std::get_if<KeyScriptError>(&parsed))
      return fail(*options.keysFile + ": " + error->describe(), kUsageError);
    script = std::get<KeyScript>(std::move(parsed));
  }

  std::string fontError;
  const auto fonts = ConsoleFonts::load(GRENDARA_FONT_DIR, &fontError);
  if (!fonts) return fail(fontError, 1);

  std::unique_ptr<Backend> backend;
  if (options.headless) {
    backend = std::make_unique<HeadlessBackend>();
  } else {
#ifdef GRENDARA_HAVE_WINDOW
    std::string error;
    backend = makeWindowBackend(WindowOptions{options.fullscreen}, &error);
    if (!backend) return fail(error, kUsageError);
#else
    return fail("this build has no window; run with --headless", kUsageError);
#endif
  }

  ConsolePlatform platform(*backend, *fonts, scaledPacing(options.speed));
  double start = realTimeOfDay();
  if (script && script->clockAtStart) start = *script->clockAtStart;
  if (options.clock) start = *options.clock;
  platform.clock().setStart(start);
  if (script) platform.setKeyScript(std::move(*script));

  Game game(platform);
  game.cipher = findSaveCipher(std::cerr);
  std::ofstream trace;
  if (options.trace) {
    trace.open(*options.trace, std::ios::binary | std::ios::trunc);
    if (!trace) return fail("cannot write trace '" + *options.trace + "'", 1);
    game.beforeKeyWait = [&trace](const Game& g) {
      trace << stateToJson(g.state, "\"turn\":" + std::to_string(g.turn)) << '\n';
    };
  }

  int status = 0;
  try {
    programStart(game);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }

  if (options.dumpState) {
    std::ofstream out(*options.dumpState, std::ios::binary | std::ios::trunc);
    out << stateToJson(game.state) << '\n';
    if (!out) return fail("cannot write state dump '" + *options.dumpState + "'", 1);
  }
  if (options.screenshot) {
    std::string error;
    if (!writePng(platform.screen(), *options.screenshot, &error)) return fail(error, 1);
  }
  return status;
}
