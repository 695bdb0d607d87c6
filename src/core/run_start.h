// Settling what a run starts with: the time of day on its clock, its speed and
// its flash setting, from the command line, the settings file and the key
// script's start escapes. The desktop and the page settle theirs alike.
#pragma once

#include <string>
#include <variant>

#include "core/command_line.h"
#include "platform/input/key_script.h"
#include "platform/settings/preferences.h"

namespace grendara {

// What a run plays with, every choice made.
struct RunStart {
  Preferences preferences;
  double clockAtStart = 0;  // time of day, seconds since midnight

  // The start as a recording names it, so that its replay plays this very game.
  ScriptStart escapes() const { return {clockAtStart, preferences.speed, preferences.noFlash}; }
};

// The run's start from the command line's `options`, the settings file's
// `preferences` and the key script's `script`, with `timeOfDay` on the clock
// when neither the command line nor the script sets it. The command line's
// word stands over the script's, and a recording's speed and flash setting
// over the settings file's: its replay is the game it recorded. When the
// command line asks for another game than the recording's, why not.
std::variant<RunStart, std::string> settleRun(const RunOptions& options,
                                              const Preferences& preferences,
                                              const ScriptStart& script, double timeOfDay);

}  // namespace grendara
