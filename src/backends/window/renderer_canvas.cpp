// Draws the picture with an SDL renderer, redrawing the whole window each
// frame (a renderer keeps nothing of the frame before).
#include "backends/window/renderer_canvas.h"

namespace grendara {

RendererCanvas::~RendererCanvas() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

void RendererCanvas::lose() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureWidth_ = textureHeight_ = 0;
}

bool RendererCanvas::makeTexture(int width, int height) {
  lose();
  // Sharp pixels at any size: the hint is read when a texture is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width,
                               height);
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  textureWidth_ = width;
  textureHeight_ = height;
  return true;
}

bool RendererCanvas::show(const Picture& picture) {
  const bool fresh =
      !texture_ || picture.width != textureWidth_ || picture.height != textureHeight_;
  if (fresh && !makeTexture(picture.width, picture.height)) return false;
  const Rect part =
      fresh || picture.whole ? Rect{0, 0, picture.width, picture.height} : picture.changed;
  if (part.w > 0 && part.h > 0) {
    const SDL_Rect area{part.x, part.y, part.w, part.h};
    const int pitch = picture.width * 3;
    SDL_UpdateTexture(texture_, &area, picture.rgb.data() + part.y * pitch + part.x * 3, pitch);
  }

  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const Rect r =
      pictureRect(picture.scaling, outputWidth, outputHeight, picture.width, picture.height);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Only the bars beside the picture are painted black: the picture covers the rest.
  const SDL_Rect bars[] = {{0, 0, r.x, outputHeight},
                           {r.x + r.w, 0, outputWidth - r.x - r.w, outputHeight},
                           {r.x, 0, r.w, r.y},
                           {r.x, r.y + r.h, r.w, outputHeight - r.y - r.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  }
  const SDL_Rect target{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  return true;
}

}  // namespace grendara
