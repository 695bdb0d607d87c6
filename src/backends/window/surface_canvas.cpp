// Scales the changed part of the picture into the window surface and sends
// the display only that rectangle.
#include "backends/window/surface_canvas.h"

#include <algorithm>
#include <memory>

namespace grendara {
namespace {

// Scales a picture into the window's surface and sends the written rectangle to the display.
// open() gives a canvas only for a surface that passes this check, and show() repeats it on the
// surface it fetches. The scaler is kept between frames while picture size and target rectangle
// stay the same. Four bytes a pixel and no lost bits mean eight full bits each of red, green and
// blue, in whatever order packingOf finds.
bool writable(const SDL_Surface* surface) {
  const SDL_PixelFormat* f = surface->format;
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

PixelPacking packingOf(const SDL_PixelFormat* f) {
  return {f->Rshift, f->Gshift, f->Bshift, f->Amask};
}

}  // namespace

std::unique_ptr<SurfaceCanvas> SurfaceCanvas::open(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || !writable(surface)) return nullptr;
  return std::unique_ptr<SurfaceCanvas>(new SurfaceCanvas(window));
}

bool SurfaceCanvas::show(const Picture& picture) {
  // Fetched every time: a resized window has a new surface.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || !writable(surface)) return false;
  const Rect target =
      pictureRect(picture.scaling, surface->w, surface->h, picture.width, picture.height);
  bool whole = picture.whole;
  if (!scaler_ || !scaler_->sameAs(picture.width, picture.height, target)) {
    scaler_.emplace(picture.width, picture.height, target);
    // What the surface holds was not laid out for this rectangle, so the changed part alone would
    // not do.
    whole = true;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
  // SDL gives the pitch in bytes, while `pixels` steps by 32-bit values: 3200 bytes are 800 steps.
  const int pitch = surface->pitch / 4;
  const PixelPacking packing = packingOf(surface->format);
  Rect written;
  if (whole) {
    // The bars around the picture, then all of it.
    const std::uint32_t black = packing.pack(0, 0, 0);
    // The clamps keep both fills inside the row, with right never before left. A target at x 80,
    // 640 wide, on an 800-wide surface blackens 0 to 79 and 720 to 799.
    const int left = std::clamp(target.x, 0, surface->w);
    const int right = std::clamp(target.x + target.w, left, surface->w);
    for (int y = 0; y < surface->h; ++y) {
      std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      if (y < target.y || y >= target.y + target.h) {
        std::fill(row, row + surface->w, black);
      } else {
        std::fill(row, row + left, black);
        std::fill(row + right, row + surface->w, black);
      }
    }
    scaler_->scale(picture.rgb.data(), {0, 0, picture.width, picture.height}, pixels, pitch,
                   packing);
    written = {0, 0, surface->w, surface->h};
  } else {
    written = scaler_->scale(picture.rgb.data(), picture.changed, pixels, pitch, packing);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // Nothing written means nothing to send, which still counts as shown.
  if (written.w <= 0 || written.h <= 0) return true;
  const SDL_Rect rect{written.x, written.y, written.w, written.h};
  return SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0;
}

}  // namespace grendara
