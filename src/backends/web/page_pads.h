// The page's gamepads: the browser's standard layout read as the platform's
// pads. The page's gamepad.js reads them at each animation frame while a pad
// is connected and hands them in here.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/input/gamepad_map.h"

namespace grendara::page {

// The pads as the browser's standard mapping gives them: button i of its
// layout held when bit i of `standardButtons` is set, the left stick's axes.
PadState padsFromPage(std::uint32_t standardButtons, double stickX, double stickY);

// From now on `take` gets the pads at each of the page's reads; until stopped.
void listenToPads(std::function<void(const PadState&)> take);
void stopListeningToPads();

}  // namespace grendara::page
