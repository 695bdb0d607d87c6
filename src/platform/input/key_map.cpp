// The real keyboard's keys turned into the key texts the game reads: the
// control keys, and the arrows as the digits of the numeric keypad.
#include "platform/input/key_map.h"

namespace grendara {
namespace {

KeyAction key(std::string text) {
  return {KeyAction::Kind::key, std::move(text)};
}

KeyAction keypadArrow(const KeyDown& down, std::string digit) {
  if (down.numLock || down.typesText) return {};
  return key(std::move(digit));
}

}  // namespace

KeyAction actionForKeyDown(const KeyDown& down) {
  switch (down.key) {
    case PhysicalKey::enter:
    case PhysicalKey::keypadEnter:
      // Alt+Enter belongs to the window; held down it must not flicker in and out.
      if (down.alt) {
        return down.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::toggleFullscreen, {}};
      }
      return key("\r");
    case PhysicalKey::backspace:
      return key("\b");
    case PhysicalKey::escape:
      return key("\x1b");
    case PhysicalKey::left:
      return key("4");
    case PhysicalKey::right:
      return key("6");
    case PhysicalKey::up:
      return key("8");
    case PhysicalKey::down:
      return key("2");
    // With NumLock on the keypad types its digits as text already.
    case PhysicalKey::keypad4:
      return keypadArrow(down, "4");
    case PhysicalKey::keypad6:
      return keypadArrow(down, "6");
    case PhysicalKey::keypad8:
      return keypadArrow(down, "8");
    case PhysicalKey::keypad2:
      return keypadArrow(down, "2");
    case PhysicalKey::f12:
      return down.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::screenshot, {}};
    // Held down, it must not pause and go on by turns.
    case PhysicalKey::pause:
      return down.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::pause, {}};
    // The keys' overlay and the sound: the window's, like F12, never the game's.
    case PhysicalKey::f1:
      return down.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::showKeys, {}};
    case PhysicalKey::f8:
      return down.repeat ? KeyAction{} : KeyAction{KeyAction::Kind::muteToggle, {}};
    // Held down, the volume goes on stepping.
    case PhysicalKey::f9:
      return {KeyAction::Kind::volumeDown, {}};
    case PhysicalKey::f10:
      return {KeyAction::Kind::volumeUp, {}};
    case PhysicalKey::other:
      break;
  }
  return {};
}

std::vector<std::string> keysFromText(std::string_view utf8) {
  std::vector<std::string> keys;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) keys.emplace_back(1, c);
  }
  return keys;
}

}  // namespace grendara
