// Reading the command line.
#include "core/command_line.h"

#include <charconv>
#include <cmath>

#include "platform/input/key_help.h"
#include "platform/settings/setting_switches.h"
#include "platform/time/speed.h"
#include "platform/time/time_of_day.h"

namespace grendara {

namespace {

// Where --help's words start: past the widest option, --no-pause-unfocused.
constexpr std::size_t kWidest = 21;

// A line of --help: the option, then what it does from the 24th column on.
std::string helpLine(const std::string& option, const std::string& help) {
  // An option of 10 letters gets 11 spaces, which brings the words to the 24th column after the
  // two leading blanks. One of 21 letters or more gets a single space; the size test also keeps
  // the unsigned subtraction from wrapping round.
  return "  " + option + std::string(option.size() < kWidest ? kWidest - option.size() : 1, ' ') +
         help + "\n";
}

// The keys of a list, one a line, their words from the 24th column on as the options' are.
std::string keyLines(std::span<const KeyHelp> keys) {
  std::string lines;
  for (const KeyHelp& key : keys) lines += "  " + keyHelpLine(key, kWidest) + "\n";
  return lines;
}

}  // namespace

std::string usageText() {
  std::string switches;
  // The yes/no switches are listed from the same table family the parser looks them up in, so
  // their help lines are not typed out below.
  for (const SettingSwitch& s : settingSwitches()) switches += helpLine(s.option, s.help);
  return "usage: grendara [options]\n"
         "  --headless         no window and no sound; the game clock only counts\n"
         "  --keys FILE        keyboard input from FILE (- for standard input)\n"
         "  --clock SECONDS    time of day at start, seconds since midnight\n"
         "  --dump-state FILE  write every game-state field as JSON when the run ends\n"
         "  --screenshot FILE  write the picture as PNG when the run ends\n"
         "  --trace FILE       write the game state as JSON before each turn's key wait\n"
         "  --trace-limit N    write at most the first N turns to the trace\n"
         "  --speed PERCENT    scale the game's pace (default 100)\n"
         "  --soundfont FILE   play the music with this General-MIDI soundfont\n"
         "  --volume PERCENT   music and beep volume, 0 to 100\n" +
         switches +
         "  --scale HOW        integer: whole screen pixels per game pixel; fit: fill 4:3\n"
         "  --window-size WxH  the window's size when it opens (default 1280x960)\n"
         "  --record FILE      write the keys played as a key script that --keys replays\n"
         "  --help             show this help\n"
         "  --version          show the version\n"
         "Keys of play:\n" +
         keyLines(playKeys()) + "Keys of the window (the game never sees them):\n" +
         keyLines(windowKeys()) +
         "The settings file is $XDG_CONFIG_HOME/grendara/settings, else\n"
         "~/.config/grendara/settings.\n"
         "A game saved under a name without a folder goes to\n"
         "$XDG_DATA_HOME/grendara/saves/, else ~/.local/share/grendara/saves/.\n"
         "F12 saves its screenshot as grendara-YYYYMMDD-HHMMSS.png in $XDG_PICTURES_DIR,\n"
         "else ~/Pictures, else the working folder.\n";
}

namespace {

// Accepts text only if all of it is one finite number: "12x", " 12" and "+12" are refused, as is
// the empty string. The finite test is needed because from_chars itself reads "inf" and "nan".
std::optional<double> number(const std::string& text) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v))
    return std::nullopt;
  return v;
}

}  // namespace

// Three answers: yes, no, or nullopt when the command line did not name the key, which lets the
// caller tell "switched off" from "not mentioned".
std::optional<bool> RunOptions::says(std::string_view key) const {
  const auto found = settings.find(key);
  if (found == settings.end()) return std::nullopt;
  return found->second;
}

// Fractions of a second are allowed. The upper bound is excluded because a full day's seconds
// would already be the next midnight.
std::optional<double> timeOfDayIn(const std::string& text) {
  const auto seconds = number(text);
  if (!seconds || *seconds < 0 || *seconds >= kSecondsPerDay) return std::nullopt;
  return seconds;
}

// Reads the words from left to right and returns at the first one that settles the matter, so
// "--help --bogus" shows the help while "--bogus --help" is an error. An option given twice keeps
// its later value.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  RunOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // "--opt=value" is "--opt value" in one word.
    std::string arg = args[i];
    std::optional<std::string> joined;
    // Only words starting with "--" are split, and only at the first equals sign: "--keys=a=b"
    // gives the value "a=b".
    if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      joined = arg.substr(equals + 1);
      arg.resize(equals);
    }
    // Call this at most once per option, since without a joined value it moves i on to the next
    // word. That word is taken whatever it looks like, so "-" can stand for standard input.
    auto value = [&]() -> std::optional<std::string> {
      if (joined) return joined;
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    auto missing = [&] { return CommandLineError{arg + " needs a value"}; };
    // Tested before the options act, because otherwise "--headless=no" would drop its value and
    // turn headless on.
    if (joined &&
        (arg == "--help" || arg == "--version" || arg == "--headless" || findSettingSwitch(arg)))
      return CommandLineError{arg + " takes no value"};
    if (arg == "--help" || arg == "-h") return ShowHelp{};
    if (arg == "--version") return ShowVersion{};
    if (arg == "--headless") {
      options.headless = true;
    } else if (const SettingSwitch* setting = findSettingSwitch(arg)) {
      // Stored under the setting's key rather than the option's spelling, so of two switches for
      // one key the later wins.
      options.settings[setting->key->name] = setting->yes;
    } else if (arg == "--keys" || arg == "--dump-state" || arg == "--screenshot" ||
               arg == "--trace" || arg == "--soundfont" || arg == "--record") {
      auto v = value();
      // An empty value, as in "--keys=", counts as missing here. The numeric options pass it to
      // their parsers instead, which answer with their own message.
      if (!v || v->empty()) return missing();
      if (arg == "--soundfont") options.soundfont = *v;
      if (arg == "--record") options.record = *v;
      if (arg == "--keys") options.keysFile = *v;
      if (arg == "--dump-state") options.dumpState = *v;
      if (arg == "--screenshot") options.screenshot = *v;
      if (arg == "--trace") options.trace = *v;
    } else if (arg == "--clock") {
      auto v = value();
      if (!v) return missing();
      auto n = timeOfDayIn(*v);
      if (!n)
        return CommandLineError{"--clock needs seconds since midnight, 0 to below " +
                                std::to_string(kSecondsPerDay) + ", not '" + *v + "'"};
      options.clock = *n;
    } else if (arg == "--trace-limit") {
      auto v = value();
      if (!v) return missing();
      auto n = number(*v);
      // "1e3" passes as 1000 and "2.5" fails. Up to 1e15 a double holds every whole number
      // exactly, so the conversion below loses nothing.
      if (!n || *n != std::floor(*n) || *n < 0 || *n > 1e15)
        return CommandLineError{"--trace-limit needs a whole number of turns, not '" + *v + "'"};
      options.traceLimit = static_cast<long>(*n);
    } else if (arg == "--scale") {
      auto v = value();
      if (!v) return missing();
      options.integerScale = integerScaleNamed(*v);
      // Asks whether the word was recognised, not which scaling it chose: a recognised word that
      // stands for false still passes.
      if (!options.integerScale)
        return CommandLineError{"--scale needs fit or integer, not '" + *v + "'"};
    } else if (arg == "--window-size") {
      auto v = value();
      if (!v) return missing();
      const auto size = windowSizeIn(*v);
      if (!size)
        return CommandLineError{
            "--window-size needs WIDTHxHEIGHT, from " + std::to_string(kSmallestWindowWidth) + "x" +
            std::to_string(kSmallestWindowHeight) + " to " + std::to_string(kLargestWindowSide) +
            "x" + std::to_string(kLargestWindowSide) + ", not '" + *v + "'"};
      options.windowSize = *size;
    } else if (arg == "--speed" || arg == "--volume") {
      auto v = value();
      if (!v) return missing();
      const bool speed = arg == "--speed";
      // Both percentages share one parser and one message; only the bounds and the field that
      // receives the result differ.
      const int lowest = speed ? kSlowestSpeed : 0,
                highest = speed ? kFastestSpeed : kLoudestVolume;
      const auto n = wholeNumberIn(*v, lowest, highest);
      if (!n)
        return CommandLineError{arg + " needs a whole percentage from " + std::to_string(lowest) +
                                " to " + std::to_string(highest) + ", not '" + *v + "'"};
      (speed ? options.speed : options.volume) = *n;
    } else {
      return CommandLineError{"unknown option '" + arg + "'"};
    }
  }
  // Reached only when every word was understood; an error or a help request has returned earlier
  // and its partly filled options are dropped.
  return options;
}

// Lays the command line over the preferences and returns the changed copy; the caller's own object
// is not altered. A setting name that has no known key is passed over.
Preferences withCommandLine(Preferences preferences, const RunOptions& options) {
  // A yes/no key the command line does not name keeps the file's value.
  for (const auto& [name, yes] : options.settings)
    if (const SettingKey* key = findSettingKey(name))
      preferences = withSetting(preferences, *key, yes);
  // These test whether an option was given, not its value, so "--volume 0" does replace the file's
  // volume with 0.
  if (options.speed) preferences.speed = *options.speed;
  if (options.volume) preferences.volume = *options.volume;
  if (options.soundfont) preferences.soundfont = *options.soundfont;
  if (options.integerScale) preferences.integerScale = *options.integerScale;
  // Width and height come as one value, so a size from the command line never mixes with half of
  // the file's.
  if (options.windowSize) {
    preferences.windowWidth = options.windowSize->width;
    preferences.windowHeight = options.windowSize->height;
  }
  return preferences;
}

}  // namespace grendara
