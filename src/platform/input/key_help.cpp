// The keys' words, short enough for a line of 40 text columns, the narrowest
// screen the game has.
#include "platform/input/key_help.h"

#include <array>

namespace grendara {
namespace {

constexpr std::array<KeyHelp, 9> kPlay{{
    {"4 6 8 2, arrows", "move the crosshair"},
    {"Space", "fire"},
    {"f", "crosshair step 5 or 50"},
    {"> <", "crosshair step +1, -1"},
    {"m", "use a medikit"},
    {"i", "plant an inferno bomb"},
    {"l", "land from space"},
    {"x", "quit"},
    {"~", "cheat console"},
}};

constexpr std::array<KeyHelp, 6> kWindow{{
    {"F1", "show, hide these keys"},
    {"Pause", "pause, and go on"},
    {"Alt+Enter", "full screen"},
    {"F12", "screenshot"},
    {"F8", "sound off, on"},
    {"F9 F10", "volume down, up"},
}};

}  // namespace

std::span<const KeyHelp> playKeys() {
  return kPlay;
}

std::span<const KeyHelp> windowKeys() {
  return kWindow;
}

std::string keyHelpLine(const KeyHelp& key, std::size_t column) {
  std::string line(key.keys);
  line.append(line.size() < column ? column - line.size() : 1, ' ');
  return line.append(key.does);
}

}  // namespace grendara
