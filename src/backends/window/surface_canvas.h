// The picture written straight into the window's pixels on the CPU, only the
// part that changed, for displays without a graphics card to scale it.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "backends/window/canvas.h"
#include "backends/window/picture_scaler.h"

namespace grendara {

class SurfaceCanvas final : public Canvas {
 public:
  // Null when the window's pixels are not 32-bit ones this canvas can write.
  static std::unique_ptr<SurfaceCanvas> open(SDL_Window* window);

  bool show(const Picture& picture) override;
  void lose() override { scaler_.reset(); }
  // The window's pixels still hold the picture: they only go to the display again.
  bool showAgain(const Picture&) override { return SDL_UpdateWindowSurface(window_) == 0; }

 private:
  explicit SurfaceCanvas(SDL_Window* window) : window_(window) {}

  SDL_Window* window_;
  std::optional<PictureScaler> scaler_;
};

}  // namespace grendara
