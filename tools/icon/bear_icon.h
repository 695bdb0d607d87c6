// The game's icon: one of our bears, drawn with the game's own figures on the
// play screen and scaled to a square picture with a see-through background.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace grendara::icon {

// The bear on the icon: kind 4, the small round one, rimmed in dark grey so it
// stands out on light and dark panels alike.
inline constexpr int kIconKind = 4;

struct Picture {
  int size = 0;  // pixels across and down
  std::vector<std::uint8_t> rgba;
};

// Bear `kind` drawn as the play screen shows it (its tall pixels made
// square), centred in `size` x `size` pixels with a margin; everything not
// the bear is transparent. An empty picture, with `error` set, when the bear
// cannot be drawn (no such kind, no fonts for the console).
Picture drawBearIcon(int kind, int size, std::string* error);

}  // namespace grendara::icon
