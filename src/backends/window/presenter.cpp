// Opens the window with the cheapest way to draw in it, and shows the
// framebuffer there when its picture changed.
#include "backends/window/presenter.h"

#include <algorithm>
#include <cstring>

#include "backends/window/graphics_card.h"
#include "backends/window/letterbox.h"
#include "backends/window/pause_notice.h"
#include "backends/window/picture_scaler.h"
#include "backends/window/renderer_canvas.h"
#include "backends/window/surface_canvas.h"
#include "backends/window/text_box.h"
#include "backends/window/window_icon.h"
#include "backends/window/x_errors.h"

namespace grendara {
namespace {

constexpr int kMaxFrameRate = 60;

// True when the renderer's OpenGL is done on the CPU (llvmpipe and the like):
// writing the window's pixels directly costs a small part of that.
bool drawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
  if (!name) return false;
  const std::string rendererName = name;
  for (const char* soft : {"llvmpipe", "softpipe", "Software", "swrast", "SWR"}) {
    if (rendererName.find(soft) != std::string::npos) return true;
  }
  return false;
}

// The graphics card's renderer when the display has a card; else the
// window's own pixels; else SDL's software renderer; else any renderer at all.
// SDL_RENDER_DRIVER, when set, decides. Where no card is there no OpenGL
// renderer is tried: it would be one done on the CPU, costing tens of
// megabytes and much of the start only to be thrown away.
std::unique_ptr<Canvas> makeCanvas(SDL_Window* window) {
  // The window's pixels then go to the display directly, not through OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked && *asked) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    return renderer ? std::make_unique<RendererCanvas>(renderer) : nullptr;
  }
  if (hasGraphicsCard(window)) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      // A card whose driver still draws on the CPU (a virtual machine's, say).
      if (!drawsOnTheCpu(renderer)) return std::make_unique<RendererCanvas>(renderer);
      SDL_DestroyRenderer(renderer);
    }
  }
  if (auto canvas = SurfaceCanvas::open(window)) return canvas;
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    return std::make_unique<RendererCanvas>(renderer);
  }
  // Where the window has no pixels of its own to write, the CPU's OpenGL after all.
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  return renderer ? std::make_unique<RendererCanvas>(renderer) : nullptr;
}

Size firstWindowSize(Size wanted) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
  return initialWindowSize(usable.w, usable.h, wanted);
}

}  // namespace

Presenter::~Presenter() {
  // Without its display nothing of the window can be torn down (SDL would
  // wait for the server's answer for ever), and the program is ending.
  if (displayWentAway()) {
    (void)canvas_.release();
    return;
  }
  canvas_.reset();  // before the window it draws in
  if (window_) SDL_DestroyWindow(window_);
}

bool Presenter::open(bool fullscreen, Size windowSize, Scaling scaling, std::string* error) {
  const Size size = firstWindowSize(windowSize);
  scaling_ = scaling;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // A window is shown with its first picture already drawn, not black while
  // the game gets it ready (full screen it takes the desktop's size as it
  // opens, and the picture is drawn at that size).
  hidden_ = !fullscreen;
  flags |= fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow("Grendara", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                             size.h, flags);
  if (window_) canvas_ = makeCanvas(window_);
  if (!canvas_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  fullscreen_ = fullscreen;
  showBearIcon(window_);
  if (fullscreen_) SDL_ShowCursor(SDL_DISABLE);
  return true;
}

void Presenter::present(const Framebuffer& screen) {
  const int width = screen.width(), height = screen.height();
  const bool whole = damaged_ || shown_.empty() || width != shownWidth_ || height != shownHeight_;
  if (!whole && screen.version() == shownVersion_) return;
  std::vector<std::uint8_t>& rgb = next_;
  screen.toRgb(rgb);
  // Over the picture on its way out: the framebuffer never holds it.
  // The keys' overlay stands where the pause's notice would.
  if (pauseNotice_ && !(keysOverlay_ && font_)) drawPauseNotice(rgb, width, height);
  if (font_ && keysOverlay_)
    drawTextBox(rgb, width, height, keysOverlayLines(), *font_, BoxPlace::middle);
  if (font_ && !soundNotice_.empty())
    drawTextBox(rgb, width, height, {soundNotice_}, *font_, BoxPlace::top);
  Rect changed{0, 0, width, height};
  if (!whole) {
    changed = changedBox(shown_, rgb, width, height);
    // The game redraws its sight every turn, often on the same pixels: a
    // picture that only looks new is not worth a frame.
    if (changed.w == 0) {
      shownVersion_ = screen.version();
      return;
    }
  }
  if (!canvas_->show({rgb, width, height, changed, whole, scaling_})) return;
  shown_.swap(next_);  // the old picture's memory takes the next one
  shownVersion_ = screen.version();
  shownWidth_ = width;
  shownHeight_ = height;
  damaged_ = false;
  if (hidden_) {
    hidden_ = false;
    SDL_ShowWindow(window_);
    if (!canvas_->showAgain({shown_, width, height, {0, 0, width, height}, true, scaling_}))
      damaged_ = true;
  }
  // The smallest size costs a round trip to the display and moves and sizes
  // the window again: the first picture does not wait for it.
  if (!limited_) SDL_SetWindowMinimumSize(window_, 320, 240);
  limited_ = true;
}

void Presenter::loseTextures() {
  canvas_->lose();
  damaged_ = true;
}

void Presenter::toggleFullscreen() {
  const bool want = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = want;
  SDL_ShowCursor(fullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  damaged_ = true;
}

void Presenter::setTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

int Presenter::frameRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
    return kMaxFrameRate;
  return std::min(mode.refresh_rate, kMaxFrameRate);
}

}  // namespace grendara
