// The saved games in the page's folder offered to the page's saves.js: their
// names, a save's scrambled bytes to download, and a save brought in from a
// file put there and stored, so a game travels between the page and the desktop.
#pragma once

#include <string>

namespace grendara::page {

// From now on saves.js reaches the saves in `folder`, the browser's storage mounted there.
void offerSaves(const std::string& folder);

}  // namespace grendara::page
