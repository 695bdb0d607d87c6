// The program's command line: what a run is asked to do, read from argv, and
// the preferences it chooses over the settings file's.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/settings/preferences.h"

namespace grendara {

// The preferences' options are those given: a yes/no setting the command
// line does not name and an option that is unset leave the settings file's
// choice standing.
struct RunOptions {
  bool headless = false;
  std::optional<std::string> keysFile;  // "-" for standard input
  std::optional<double> clock;          // time of day at start, seconds
  std::optional<std::string> dumpState;
  std::optional<std::string> screenshot;
  std::optional<std::string> trace;
  std::optional<long> traceLimit;        // turns written to the trace at most
  std::optional<int> speed;              // percent; 100 when neither this nor the script says
  std::optional<std::string> soundfont;  // else the default General-MIDI soundfont
  std::optional<int> volume;             // music volume, 0 to 100
  std::optional<bool> integerScale;      // whole screen pixels per game pixel, else fit
  std::optional<WindowSize> windowSize;  // the window's first size
  std::optional<std::string> record;     // the keys played, written as a key script
  // The settings file's yes/no keys the command line names, by key, each
  // with the last value it gives.
  std::map<std::string, bool, std::less<>> settings;

  // What the command line says of the yes/no key `key`, if anything.
  std::optional<bool> says(std::string_view key) const;
};

struct ShowHelp {};
struct ShowVersion {};
struct CommandLineError {
  std::string message;
  // The one line a refused command line ends with: the message and where to look.
  std::string line() const { return message + " (grendara --help lists the options)"; }
};

using CommandLine = std::variant<RunOptions, ShowHelp, ShowVersion, CommandLineError>;

CommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string usageText();
// The time of day that --clock (and the page's clock=) takes: whole text, a
// finite number of seconds from 0 to below midnight.
std::optional<double> timeOfDayIn(const std::string& text);

// `preferences` (the settings file's) with each one the command line gives in its place.
Preferences withCommandLine(Preferences preferences, const RunOptions& options);

}  // namespace grendara
