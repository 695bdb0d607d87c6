// The browser's standard gamepad layout, looked up, and the way in for the
// page's reads of its pads.
#include "backends/web/page_pads.h"

#include <emscripten.h>

#include <optional>
#include <utility>

namespace grendara::page {
namespace {

// The buttons of the browser's standard layout, by their index there. The
// triggers (6 and 7) and anything past Guide give no key: SDL's controllers
// read the triggers as axes, and the pads play alike on both.
constexpr std::optional<PadButton> kStandardButtons[] = {
    PadButton::a,              // 0: bottom face button
    PadButton::b,              // 1: right
    PadButton::x,              // 2: left
    PadButton::y,              // 3: top
    PadButton::leftShoulder,   // 4
    PadButton::rightShoulder,  // 5
    std::nullopt,              // 6: left trigger
    std::nullopt,              // 7: right trigger
    PadButton::back,           // 8: Back, Select
    PadButton::start,          // 9: Start
    PadButton::leftStick,      // 10: the left stick pressed in
    PadButton::rightStick,     // 11
    PadButton::dpadUp,         // 12
    PadButton::dpadDown,       // 13
    PadButton::dpadLeft,       // 14
    PadButton::dpadRight,      // 15
    PadButton::guide,          // 16
};

std::function<void(const PadState&)>& listener() {
  static std::function<void(const PadState&)> take;
  return take;
}

// The JavaScript stays as written: the formatter would break its arrows.
// clang-format off
EM_JS(void, jsListenToPads, (), {
  globalThis.grendaraPads = (buttons, x, y) => _grendara_page_pads(buttons, x, y);
});
EM_JS(void, jsStopListeningToPads, (), { globalThis.grendaraPads = null; });
// clang-format on

}  // namespace

PadState padsFromPage(std::uint32_t standardButtons, double stickX, double stickY) {
  PadState pads;
  for (std::size_t i = 0; i < std::size(kStandardButtons); ++i) {
    if (kStandardButtons[i] && (standardButtons >> i & 1u)) pads.set(*kStandardButtons[i], true);
  }
  pads.stickX = stickX;
  pads.stickY = stickY;
  return pads;
}

void listenToPads(std::function<void(const PadState&)> take) {
  listener() = std::move(take);
  jsListenToPads();
}

void stopListeningToPads() {
  jsStopListeningToPads();
  listener() = nullptr;
}

}  // namespace grendara::page

// Called by the page's gamepad.js at each animation frame while a pad is connected.
extern "C" EMSCRIPTEN_KEEPALIVE void grendara_page_pads(std::uint32_t buttons, double x, double y) {
  using namespace grendara::page;
  if (listener()) listener()(padsFromPage(buttons, x, y));
}
