// A flash of the background, or the comfort setting's frame around the view.
#include "game/flash.h"

#include "game/layout.h"
#include "platform/colours.h"

namespace grendara {
namespace {

// Wide enough to catch the eye at the edge of the view, thin enough not to flash.
constexpr int kFrameWidth = 3;

}  // namespace

void startFlash(Game& game, int colour) {
  Platform& p = game.platform;
  if (!game.noFlash) {
    p.setColors(colour::black, colour);
    return;
  }
  p.setColors(colour::black);
  p.showFrame(0, 0, layout::kViewRight - 1, layout::kViewBottom - 1, kFrameWidth, colour);
}

void endFlash(Game& game) {
  if (game.noFlash) game.platform.hideFrame();
  game.platform.setColors(colour::white, colour::black);
}

}  // namespace grendara
