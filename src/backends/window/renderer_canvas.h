// The picture through an SDL renderer: a streaming texture of the screen
// mode's size, stretched with sharp pixels into the 4:3 rectangle.
#pragma once

#include <SDL.h>

#include "backends/window/canvas.h"

namespace grendara {

class RendererCanvas final : public Canvas {
 public:
  explicit RendererCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}
  RendererCanvas(const RendererCanvas&) = delete;
  RendererCanvas& operator=(const RendererCanvas&) = delete;
  ~RendererCanvas() override;

  bool show(const Picture& picture) override;
  void lose() override;

 private:
  bool makeTexture(int width, int height);

  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
};

}  // namespace grendara
