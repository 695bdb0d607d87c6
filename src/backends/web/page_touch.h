// The page's own keys: the touch pad's buttons and the characters typed on the
// system keyboard that it brings up at a prompt, handed in by the page's
// touch.js; and the prompts, told to the page so it offers that keyboard.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace grendara::page {

// The game's key text for a key the page's controls press, by its character
// code: 13 Enter, 8 Backspace, or a printable ASCII character; nullopt for
// anything else, which the game's font has no place for.
std::optional<std::string> pageKey(int code);

// From now on `take` gets each key the page's controls press, and tells
// whether it found room for it; until stopped.
void listenToPageKeys(std::function<bool(const std::string&)> take);
void stopListeningToPageKeys();

// The game waits at a prompt for a typed line (a number when `number`), or no longer.
void promptOpened(bool number);
void promptClosed();

}  // namespace grendara::page
