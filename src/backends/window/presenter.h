// The window and the picture in it: chooses how to draw (graphics card or
// CPU), shows the picture at the PC monitor's 4:3 shape or by whole pixels
// nearest it, and presents only
// when something really changed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/window/canvas.h"
#include "platform/console/framebuffer.h"
#include "platform/console/psf_font.h"

namespace grendara {

class Presenter {
 public:
  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  ~Presenter();

  // Opens the window at about `windowSize` (smaller when the desktop is),
  // the picture scaled as `scaling` says; false with `error` set when it cannot be made.
  bool open(bool fullscreen, Size windowSize, Scaling scaling, std::string* error);

  // True when the framebuffer moved on from the picture shown, or the window
  // lost what it showed.
  bool needsPresent(const Framebuffer& screen) const {
    return damaged_ || screen.version() != shownVersion_ || screen.width() != shownWidth_ ||
           screen.height() != shownHeight_;
  }
  void present(const Framebuffer& screen);
  // The window was exposed or resized: draw all of it again.
  void damage() { damaged_ = true; }
  // The renderer lost its textures (a device reset).
  void loseTextures();

  // The "Paused" notice over the picture, or no more of it; the picture is
  // drawn again either way.
  void showPauseNotice(bool shown) {
    if (shown != pauseNotice_) damaged_ = true;
    pauseNotice_ = shown;
  }

  // The font the keys' overlay and the sound's notice are written in; without
  // one they are not shown.
  void setFont(const PsfFont* font) { font_ = font; }
  // The keys' overlay over the picture, or no more of it.
  void showKeysOverlay(bool shown) {
    if (shown != keysOverlay_) damaged_ = true;
    keysOverlay_ = shown;
  }
  // The sound's level ("Volume 70%") at the top of the picture; empty for none.
  void showSoundNotice(const std::string& notice) {
    if (notice != soundNotice_) damaged_ = true;
    soundNotice_ = notice;
  }

  void toggleFullscreen();
  void setTitle(const std::string& title);
  // The display's refresh rate, at most 60.
  int frameRate() const;
  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Canvas> canvas_;
  std::vector<std::uint8_t> shown_;  // the picture on the display
  std::vector<std::uint8_t> next_;   // the picture about to be shown
  std::uint64_t shownVersion_ = 0;
  int shownWidth_ = 0, shownHeight_ = 0;
  bool damaged_ = true;
  bool hidden_ = false;   // the window waits for its first picture to be shown
  bool limited_ = false;  // the window has its smallest size
  bool fullscreen_ = false;
  bool pauseNotice_ = false;
  bool keysOverlay_ = false;
  std::string soundNotice_;
  const PsfFont* font_ = nullptr;
  Scaling scaling_ = Scaling::fit;
};

}  // namespace grendara
