// What a key on the real keyboard means: a key text for the game, or one of
// the window's own keys (full screen, screenshot, pause, the keys' overlay,
// the sound's level). Knows nothing of SDL.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grendara {

// The keys that do not type a character of their own; everything typed
// arrives as text instead.
enum class PhysicalKey {
  other,
  enter,
  keypadEnter,
  backspace,
  escape,
  left,
  right,
  up,
  down,
  keypad2,
  keypad4,
  keypad6,
  keypad8,
  f12,
  pause,
  f1,
  f8,
  f9,
  f10,
};

struct KeyDown {
  PhysicalKey key = PhysicalKey::other;
  bool numLock = false;
  bool alt = false;
  bool repeat = false;  // sent again by the keyboard's auto-repeat
  // The key's own character arrives as typed text right after it: the keypad
  // typed its digit, whatever the NumLock state said.
  bool typesText = false;
};

struct KeyAction {
  enum class Kind {
    none,
    key,
    toggleFullscreen,
    screenshot,
    pause,
    showKeys,
    muteToggle,
    volumeDown,
    volumeUp
  };
  Kind kind = Kind::none;
  std::string text;  // the key text, for Kind::key
  bool operator==(const KeyAction&) const = default;
};

KeyAction actionForKeyDown(const KeyDown& down);

// The keys one piece of typed text gives: each printable ASCII character is a
// key of its own; anything else is dropped, since the game's font has no
// place for it.
std::vector<std::string> keysFromText(std::string_view utf8);

}  // namespace grendara
