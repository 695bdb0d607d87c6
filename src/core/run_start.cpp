// Settling a run's start: the command line over the recording over the settings file.
#include "core/run_start.h"

#include <cstdio>

namespace grendara {

namespace {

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
  const std::string name = options.keysFile.value_or("the key script");
  if (script.clockAtStart && options.clock && *script.clockAtStart != *options.clock)
    return name + " starts the clock at " + exactly(*script.clockAtStart) + ", not at " +
           exactly(*options.clock);
  if (script.speed && options.speed && *script.speed != *options.speed)
    return name + " was played at --speed " + std::to_string(*script.speed) + ", not " +
           std::to_string(*options.speed);
  const std::optional<bool> noFlash = options.says("no-flash");
  if (script.noFlash && noFlash && *script.noFlash != *noFlash)
    return name +
           (*script.noFlash ? " was played with --no-flash" : " was played without --no-flash");
  return {};
}

}  // namespace

std::variant<RunStart, std::string> settleRun(const RunOptions& options,
                                              const Preferences& preferences,
                                              const ScriptStart& script, double timeOfDay) {
  if (std::string why = disagreement(options, script); !why.empty()) return why;
  RunStart run;
  run.preferences = withCommandLine(preferences, options);
  if (script.speed && !options.speed) run.preferences.speed = *script.speed;
  if (script.noFlash) run.preferences.noFlash = *script.noFlash;
  run.clockAtStart = options.clock.value_or(script.clockAtStart.value_or(timeOfDay));
  return run;
}

}  // namespace grendara
