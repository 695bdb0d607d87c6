// The player's preferences: how the game shows itself, sounds and paces
// itself, as the settings file and the command line choose them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/time/speed.h"

namespace grendara {

struct Preferences {
  bool fullscreen = false;
  int speed = 100;                       // the game's pace, whole percent
  std::optional<std::string> soundfont;  // else the default soundfont
  bool mute = false;                     // no music and no beep
  int volume = 100;                      // music volume, 0 to 100
  bool noFlash = false;                  // flashes become a frame around the view
  bool pauseUnfocused = true;            // the window pauses when it loses the focus
  // Each game pixel a whole number of screen pixels across and down, else the
  // picture stretched to fill the 4:3 rectangle.
  bool integerScale = true;
  int windowWidth = 1280, windowHeight = 960;  // the window's first size

  bool operator==(const Preferences&) const = default;
};

inline constexpr int kLoudestVolume = 100;

// Debian's small General-MIDI soundfont, and the system's default one for
// when that is not installed.
extern const char* const kDefaultSoundfont;
extern const char* const kFallbackSoundfont;
// The Debian package that installs the default soundfont.
inline constexpr const char* kDefaultSoundfontPackage = "timgm6mb-soundfont";

// The first of `preferred` and `fallback` that is there as a regular file;
// `preferred` when neither is, so that the warning names the one to install.
std::string defaultSoundfont(const std::string& preferred = kDefaultSoundfont,
                             const std::string& fallback = kFallbackSoundfont);

// A whole number from `lowest` to `highest` (the command line's and the
// settings file's percentages); nullopt for anything else.
std::optional<int> wholeNumberIn(std::string_view text, int lowest, int highest);

// The window's size as WIDTHxHEIGHT, each from the smallest window to kLargestWindowSide.
inline constexpr int kSmallestWindowWidth = 320, kSmallestWindowHeight = 240;
inline constexpr int kLargestWindowSide = 16384;
struct WindowSize {
  int width = 0, height = 0;
};
std::optional<WindowSize> windowSizeIn(std::string_view text);

// "integer" is true, "fit" false; nullopt for anything else.
std::optional<bool> integerScaleNamed(std::string_view text);

}  // namespace grendara
