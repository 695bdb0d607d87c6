// The browser's key names, looked up.
#include "backends/web/page_keys.h"

#include <array>
#include <utility>

namespace grendara {

KeyDown keyDownFromPage(std::string_view code, std::string_view key, bool alt, bool repeat) {
  static constexpr std::array<std::pair<std::string_view, PhysicalKey>, 15> kKeys{{
      {"Enter", PhysicalKey::enter},
      {"NumpadEnter", PhysicalKey::keypadEnter},
      {"Backspace", PhysicalKey::backspace},
      {"Escape", PhysicalKey::escape},
      {"ArrowLeft", PhysicalKey::left},
      {"ArrowRight", PhysicalKey::right},
      {"ArrowUp", PhysicalKey::up},
      {"ArrowDown", PhysicalKey::down},
      {"Numpad2", PhysicalKey::keypad2},
      {"Numpad4", PhysicalKey::keypad4},
      {"Numpad6", PhysicalKey::keypad6},
      {"Numpad8", PhysicalKey::keypad8},
      {"F12", PhysicalKey::f12},
      {"Pause", PhysicalKey::pause},
      {"", PhysicalKey::other},
  }};
  KeyDown down;
  for (const auto& [name, physical] : kKeys) {
    if (!name.empty() && name == code) down.key = physical;
  }
  down.alt = alt;
  down.repeat = repeat;
  // A key that types one character (the keypad's digit with NumLock on)
  // brings it as typed text right after.
  down.typesText = key.size() == 1;
  down.numLock = down.typesText;
  return down;
}

}  // namespace grendara
