// The window backend: the picture in an SDL2 window at the PC monitor's 4:3
// shape, the real keyboard with the PC's 15-key buffer, real time and sound.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/console/psf_font.h"

namespace grendara {

struct WindowOptions {
  bool fullscreen = false;
  bool mute = false;                           // no music and no beep
  std::optional<std::string> soundfont;        // else the default General-MIDI soundfont
  int volume = 100;                            // music and beep volume, 0 to 100
  bool pauseUnfocused = true;                  // pause when the window loses the focus
  bool integerScale = true;                    // whole screen pixels per game pixel, else 4:3 fill
  int windowWidth = 1280, windowHeight = 960;  // the window's first size
  const PsfFont* font = nullptr;               // the 8x8 font the keys' overlay is written in
};

// Opens the window; nullptr with `error` set when there is no display.
std::unique_ptr<Backend> makeWindowBackend(const WindowOptions& options, std::string* error);

}  // namespace grendara
