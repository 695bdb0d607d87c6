// The program's command line: what a run is asked to do, read from argv, and
// the preferences it chooses over the settings file's.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/settings/preferences.h"

namespace grendara {

// The preferences' options are those given: a flag that is false and an
// option that is unset leave the settings file's choice standing.
struct RunOptions {
  bool headless = false;
  bool fullscreen = false;
  std::optional<std::string> keysFile;  // "-" for standard input
  std::optional<double> clock;          // time of day at start, seconds
  std::optional<std::string> dumpState;
  std::optional<std::string> screenshot;
  std::optional<std::string> trace;
  std::optional<long> traceLimit;        // turns written to the trace at most
  std::optional<int> speed;              // percent; 100 when neither this nor the script says
  bool mute = false;                     // no music and no beep
  std::optional<std::string> soundfont;  // else the default General-MIDI soundfont
  std::optional<int> volume;             // music volume, 0 to 100
  bool noFlash = false;                  // flashes become a frame around the view
  std::optional<bool> integerScale;      // whole screen pixels per game pixel, else fit
  std::optional<WindowSize> windowSize;  // the window's first size
  std::optional<std::string> record;     // the keys played, written as a key script
};

struct ShowHelp {};
struct ShowVersion {};
struct CommandLineError {
  std::string message;
};

using CommandLine = std::variant<RunOptions, ShowHelp, ShowVersion, CommandLineError>;

CommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();

// `preferences` (the settings file's) with each one the command line gives in its place.
Preferences withCommandLine(Preferences preferences, const RunOptions& options);

}  // namespace grendara
