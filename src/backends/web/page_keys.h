// What a key pressed in the page means for the game: the browser's key names
// (KeyboardEvent.code and .key) turned into the window's physical keys, so
// the arrows and the keypad play as they do on the desktop. Knows nothing of
// the browser itself.
#pragma once

#include <string_view>

#include "platform/input/key_map.h"

namespace grendara {

// `code` names the key's place on the keyboard ("Numpad4"), `key` what it
// types now ("4", or "ArrowLeft" with NumLock off).
KeyDown keyDownFromPage(std::string_view code, std::string_view key, bool alt, bool repeat);

}  // namespace grendara
