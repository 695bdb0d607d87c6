// The keys a player can press, each with a few words on what it does: the
// one list that the window's keys overlay (F1) and --help show.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace grendara {

struct KeyHelp {
  std::string_view keys;  // as the player finds them on the keyboard
  std::string_view does;
};

// The keys of play, which the game reads.
std::span<const KeyHelp> playKeys();
// The window's own keys, which the game never sees.
std::span<const KeyHelp> windowKeys();

// One key's line: its keys, then what it does from column `column` on.
std::string keyHelpLine(const KeyHelp& key, std::size_t column);

}  // namespace grendara
